// Proves a browser dependency prefix links and works: each library is made to do one real piece of
// the work the game asks of it, under node, and the program exits non-zero on the first wrong answer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <ogg/ogg.h>
#include <sqlite3.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// check() only counts, so the remaining checks still run after a failure; main turns a count above
// zero into exit code 1.
int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// Works on two databases through the same handle: one in memory for SQL and JSON, then one in a
// file, closed and reopened to show that the data outlives the connection.
void sqlite() {
    sqlite3* db = nullptr;
    check(sqlite3_open(":memory:", &db) == SQLITE_OK, "sqlite opens a database in memory");
    char* err = nullptr;
    int rc = sqlite3_exec(db,
                          "CREATE TABLE runs(distance INTEGER);"
                          "INSERT INTO runs VALUES (120),(340),(95);",
                          nullptr, nullptr, &err);
    // err stays null on success. On failure sqlite allocates the message, so it is printed first
    // and then given back with sqlite3_free, which accepts null.
    check(rc == SQLITE_OK, fmt::format("sqlite creates and fills a table ({})", err ? err : "no error"));
    sqlite3_free(err);
    sqlite3_stmt* st = nullptr;
    // If the build lacks json_array, preparing fails and st stays null, which the next line tests
    // before stepping.
    sqlite3_prepare_v2(db, "SELECT sum(distance), json_array(max(distance)) FROM runs", -1, &st, nullptr);
    bool row = st && sqlite3_step(st) == SQLITE_ROW;
    // 120 + 340 + 95 = 555, and the largest is 340, hence "[340]". The text belongs to the
    // statement, so it is compared before sqlite3_finalize.
    check(row && sqlite3_column_int(st, 0) == 555 &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) == "[340]",
          "sqlite sums a column and builds JSON");
    sqlite3_finalize(st);
    sqlite3_close(db);
    check(sqlite3_threadsafe() == 0, "sqlite is built without threads");

    // The game keeps its saves in write-ahead-log mode; the log lives in the page's file system.
    const char* path = "/tmp/prefs.db";
    sqlite3_open(path, &db);
    std::string mode;
    sqlite3_exec(
        db, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) = v[0] ? v[0] : "";
            // A non-zero return would make sqlite3_exec stop with an abort error.
            return 0;
        },
        &mode, nullptr);
    // There is no IF NOT EXISTS, so the path must not already hold a prefs table, or rc reports an
    // error.
    rc = sqlite3_exec(db, "CREATE TABLE prefs(k TEXT PRIMARY KEY, v INTEGER); INSERT INTO prefs VALUES('runs', 3);",
                      nullptr, nullptr, nullptr);
    sqlite3_close(db);
    sqlite3_open(path, &db);
    // -1 stands for "no row came back", which the check can tell from the stored 3.
    int runs = -1;
    sqlite3_exec(
        db, "SELECT v FROM prefs WHERE k = 'runs'",
        [](void* out, int, char** v, char**) {
            *static_cast<int*>(out) = std::atoi(v[0]);
            return 0;
        },
        &runs, nullptr);
    sqlite3_close(db);
    check(mode == "wal" && rc == SQLITE_OK && runs == 3, "sqlite keeps a file in WAL mode and reads it back after reopening");
}

// Proves more than a round trip: the packed size must also be below the original, so data that was
// merely stored would fail.
void zlib() {
    std::vector<unsigned char> original(64 * 1024);
    // The first term repeats every 256 bytes and the second changes every 32, which gives data
    // that is varied yet compressible.
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<unsigned char>((i * 7) ^ (i >> 5));
    // The size variables go both ways: they hold the buffer's capacity before the call and the
    // bytes written after it. compressBound gives the worst case, so the output fits whatever the
    // data.
    uLongf packedSize = compressBound(original.size());
    std::vector<unsigned char> packed(packedSize);
    int rc = compress2(packed.data(), &packedSize, original.data(), original.size(), 9);
    std::vector<unsigned char> back(original.size());
    uLongf backSize = back.size();
    int rc2 = uncompress(back.data(), &backSize, packed.data(), packedSize);
    check(rc == Z_OK && rc2 == Z_OK && backSize == original.size() && back == original && packedSize < original.size(),
          fmt::format("zlib round-trips 64 KiB through {} bytes", packedSize));
    const char* nine = "123456789";
    // The published check value of the common CRC-32, so a variant with another polynomial or bit
    // order would show.
    check(crc32(0, reinterpret_cast<const Bytef*>(nine), 9) == 0xCBF43926u, "zlib's CRC-32 of \"123456789\"");
}

// Encodes a short tone with the Vorbis encoder, as a stand-in for a sound file of the game.
std::vector<unsigned char> makeOgg(int rate, int frames) {
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // An encoder that refuses these settings leaves the result empty, and the size check in
    // vorbis() reports it.
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.2f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codes;
    // A Vorbis stream must open with these three packets in this order: identification, comments,
    // codebooks.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page page;
    // A page points into memory of the stream state that later calls reuse, so its bytes are
    // copied at once. The flush loop below forces the headers out, so that audio starts on a page
    // of its own.
    auto put = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page)) put(page);
    int done = 0;
    bool eos = false;
    while (!eos) {
        // With the 11025 frames vorbis() asks for, this gives ten chunks of 1024, one of 785, then
        // 0, which takes the other branch.
        int chunk = std::min(1024, frames - done);
        if (chunk > 0) {
            float** buf = vorbis_analysis_buffer(&vd, chunk);
            // A 440 Hz sine of amplitude 0.5; done + i keeps the phase continuous across chunks.
            for (int i = 0; i < chunk; ++i) buf[0][i] = 0.5f * std::sin(2.0 * M_PI * 440.0 * (done + i) / rate);
            vorbis_analysis_wrote(&vd, chunk);
            done += chunk;
        } else {
            // Writing zero samples tells the encoder that the input is over. Its last packet then
            // carries the end-of-stream mark, and the page holding that packet sets eos, which is
            // what ends the outer loop.
            vorbis_analysis_wrote(&vd, 0);
        }
        // The encoder works in blocks of its own size, so one chunk may yield no block or several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // Null means that no packet is wanted here: the block goes through the bitrate
            // manager, which hands out the packets below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet pkt;
            while (vorbis_bitrate_flushpacket(&vd, &pkt)) {
                ogg_stream_packetin(&os, &pkt);
                while (ogg_stream_pageout(&os, &page)) {
                    put(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // The info goes last because the encoder state points to it and still reads it while being
    // cleared.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Encodes a tone, decodes it through SDL's stream layer and compares length and loudness, then
// asks SDL_mixer which decoders it has.
void vorbis() {
    const int rate = 22050, frames = rate / 2;
    std::vector<unsigned char> ogg = makeOgg(rate, frames);
    check(ogg.size() > 100, fmt::format("vorbis encodes half a second of tone into {} bytes", ogg.size()));
    // SDL reads straight from ogg without copying, so the vector must stay alive and unchanged
    // until rw is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size()));
    OggVorbis_File vf;
    // The order is read, seek, close, tell. SDL's seek returns the new position where vorbisfile
    // wants 0 or -1, hence the conversion. Close is null, so ov_clear leaves rw open and it is
    // closed by hand.
    ov_callbacks cb{
        [](void* p, size_t size, size_t n, void* src) -> size_t {
            return SDL_RWread(static_cast<SDL_RWops*>(src), p, size, n);
        },
        [](void* src, ogg_int64_t off, int whence) -> int {
            return SDL_RWseek(static_cast<SDL_RWops*>(src), off, whence) < 0 ? -1 : 0;
        },
        nullptr,
        [](void* src) -> long { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(src))); },
    };
    bool opened = ov_open_callbacks(rw, &vf, nullptr, 0, cb) == 0;
    check(opened, "vorbisfile opens the stream");
    if (!opened) return;
    long decoded = 0;
    double energy = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // 0 is the end and a negative value an error. Both stop the loop, and an early stop shows
        // up as a wrong frame count.
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) energy += pcm[0][i] * pcm[0][i];
        decoded += n;
    }
    double rms = decoded ? std::sqrt(energy / decoded) : 0;
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.3536; the tolerance allows for lossy
    // coding. The frame count can be exact because the last page's position tells the decoder
    // where to cut the final block.
    check(ov_info(&vf, -1)->rate == rate && decoded == frames && std::fabs(rms - 0.3536) < 0.05,
          fmt::format("vorbisfile decodes {} frames back, RMS {:.3f}", decoded, rms));
    ov_clear(&vf);
    SDL_RWclose(rw);
    int flags = Mix_Init(MIX_INIT_OGG);
    check((flags & MIX_INIT_OGG) != 0, fmt::format("SDL_mixer takes Ogg Vorbis ({})", Mix_GetError()));
    // The Ogg bit may come back as well after the call above, so it is masked out; any bit left is
    // a decoder the build should not have.
    check((Mix_Init(MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_MID | MIX_INIT_OPUS) &
           ~MIX_INIT_OGG) == 0,
          "SDL_mixer has no other music decoder");
    Mix_Quit();
}

void sdl() {
    SDL_version v;
    SDL_GetVersion(&v);
    // Compares the library that was linked with the headers compiled against, so a mix of two
    // installs fails.
    check(v.major == SDL_MAJOR_VERSION && v.minor == SDL_MINOR_VERSION && v.patch == SDL_PATCHLEVEL,
          fmt::format("SDL answers version {}.{}.{}", v.major, v.minor, v.patch));
    // Takes the count and the name function, so one search serves video and audio. The lists hold
    // the backends built in, so SDL need not be initialized.
    auto has = [](int count, const char* (*name)(int), const char* want) {
        for (int i = 0; i < count; ++i)
            if (std::strcmp(name(i), want) == 0) return true;
        return false;
    };
    check(has(SDL_GetNumVideoDrivers(), SDL_GetVideoDriver, "emscripten"), "SDL has its emscripten video backend");
    check(has(SDL_GetNumAudioDrivers(), SDL_GetAudioDriver, "emscripten"), "SDL has its emscripten audio backend");
    const SDL_version* mv = Mix_Linked_Version();
    // The patch level is printed but not compared.
    check(mv->major == SDL_MIXER_MAJOR_VERSION && mv->minor == SDL_MIXER_MINOR_VERSION,
          fmt::format("SDL_mixer answers version {}.{}.{}", mv->major, mv->minor, mv->patch));
}

// Glyph ids for text shaped as Arabic right-to-left on the face.
std::vector<hb_codepoint_t> shape(hb_font_t* font, const char* utf8) {
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, utf8, -1, 0, -1);
    // Direction, script and language are set by hand because nothing here asks HarfBuzz to guess
    // them, and Arabic joining depends on the script.
    hb_buffer_set_direction(buf, HB_DIRECTION_RTL);
    hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buf, hb_language_from_string("ar", -1));
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    std::vector<hb_codepoint_t> glyphs;
    // After shaping, the codepoint field holds a glyph index of the font, no longer a character.
    // The array belongs to the buffer, so it is copied before the buffer is destroyed.
    for (unsigned i = 0; i < n; ++i) glyphs.push_back(info[i].codepoint);
    hb_buffer_destroy(buf);
    return glyphs;
}

void text() {
    FT_Library ft = nullptr;
    check(FT_Init_FreeType(&ft) == 0, "FreeType initializes");
    FT_Face face = nullptr;
    bool loaded = FT_New_Face(ft, "/fonts/arabic.ttf", 0, &face) == 0;
    check(loaded, "FreeType loads the embedded Arabic font");
    if (!loaded) return;
    // The size must be set before the HarfBuzz font is made, which takes its scale from the face.
    FT_Set_Pixel_Sizes(face, 0, 32);
    check(FT_Load_Char(face, 0x0633, FT_LOAD_RENDER) == 0 && face->glyph->bitmap.width > 0,
          "FreeType renders the letter seen");
    // The font holds its own reference to the face, and is released before the face and the
    // library.
    hb_font_t* font = hb_ft_font_create_referenced(face);
    // "salam": seen, lam, alef, meem. Shaped, seen takes its initial form, which is another glyph than
    // the letter alone; lam + alef may become one ligature.
    std::vector<hb_codepoint_t> word = shape(font, "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");
    std::vector<hb_codepoint_t> seen = shape(font, "\xD8\xB3");
    bool allFound = !word.empty();
    // Glyph 0 is the font's "missing" glyph, so one letter the font lacks fails the check.
    for (hb_codepoint_t g : word) allFound = allFound && g != 0;
    // Right-to-left output puts the first letter last.
    check(allFound && word.size() >= 3 && word.size() <= 4 && seen.size() == 1 && word.back() != seen[0],
          fmt::format("HarfBuzz shapes an Arabic word into {} joined glyphs", word.size()));
    hb_font_destroy(font);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
}

void bidi() {
    // "Go سلام now!" in logical order; on screen the Arabic run reads right to left inside the
    // left-to-right line. Levels and reordering only: shaping is HarfBuzz's job.
    const char* logical = "Go \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 now!";
    FriBidiChar in[64], out[64];
    // Counts characters, not bytes: the 16 bytes become 12 entries, well within the arrays of 64.
    FriBidiStrIndex len = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, logical, std::strlen(logical), in);
    FriBidiCharType types[64];
    FriBidiBracketType brackets[64];
    FriBidiLevel levels[64];
    FriBidiStrIndex map[64];
    fribidi_get_bidi_types(in, len, types);
    fribidi_get_bracket_types(in, len, types, brackets);
    // Neutral on input, so the library picks the direction from the first strong character, the
    // "G", and writes it back to dir.
    FriBidiParType dir = FRIBIDI_PAR_ON;
    FriBidiLevel max = fribidi_get_par_embedding_levels_ex(types, brackets, len, &dir, levels);
    // Reordering permutes whatever the map holds, so it must start as the identity. Here positions
    // 3 to 6 come back as 6, 5, 4, 3, and out is then read through the map.
    for (FriBidiStrIndex i = 0; i < len; ++i) map[i] = i;
    FriBidiLevel reordered = fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types, len, 0, dir, levels, nullptr, map);
    for (FriBidiStrIndex i = 0; i < len; ++i) out[i] = in[map[i]];
    char visual[256];
    fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, out, len, visual);
    // The return value is the highest level plus one.
    check(max == 2 && reordered == 2 && dir == FRIBIDI_PAR_LTR && levels[3] == 1 && levels[0] == 0 &&
              std::string(visual) == "Go \xD9\x85\xD8\xA7\xD9\x84\xD8\xB3 now!",
          fmt::format("FriBidi reorders an Arabic word inside a Latin line: \"{}\"", visual));
}

void format() {
    // 3.14159 rounds to "3.14", and width 7 puts three spaces before it; 42 is filled with zeros
    // to four digits.
    check(fmt::format("{:>7.2f}|{:04}|{}", 3.14159, 42, "run") == "   3.14|0042|run", "fmt formats numbers and text");
}

}  // namespace

int main() {
    sdl();
    sqlite();
    zlib();
    vorbis();
    text();
    bidi();
    format();
    std::printf("%s\n", failures == 0 ? "smoke: all libraries work" : "smoke: FAILED");
    return failures == 0 ? 0 : 1;
}

// TextRenderer: shaping, the glyph atlas, line breaking and layout of the UI's text.
//
// Index
//   Faces and shaping ........ Init, SetPixelSize, FaceFor, ShapeClean, Shape, MeasureWidth
//   The glyph atlas .......... EnsureAtlas, ReleaseGl, Pack, ResetAtlas, Upload
//   Halos and glyphs ......... HaloRadius, BakeHalo (the outline baked beside the coverage), GlyphFor
//   Line breaking ............ BreakParagraph, CutLongWord (a word wider than its box), BuildBlock
//   Layout ................... PrepareBlock, PlaceLine, LayoutScrolled, Layout
//   Fitting .................. InkWidth, Fits, FitSize
//   Frame end ................ EndFrame (unused blocks let go)
#include "platform/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/Gl.h"

#include "engine/base/Log.h"
#include "platform/sdl/Utf8Text.h"

namespace platform {
namespace {

using utf8::Decode;
using utf8::IsMarkOrJoiner;
using utf8::IsSpace;
using utf8::Sanitize;

/// Raster sizes are bucketed so a handful of sizes share atlas entries; big sizes more coarsely.
int RasterPx(float px) {
    if (!std::isfinite(px) || px <= 0.0f) return 0;
    int p = static_cast<int>(std::lround(std::min(px, 256.0f)));
    p = std::max(p, 4);
    if (p > 128) return (p + 4) / 8 * 8;
    if (p > 48) return (p + 2) / 4 * 4;
    return p;
}

const char* RoleName(FontRole r) {
    static const char* const kNames[] = {"Latin", "Arabic", "Devanagari", "CJK", "fallback"};
    return kNames[static_cast<int>(r)];
}

} // namespace

TextRenderer::TextRenderer(TextConfig config) : config_(std::move(config)) {}

TextRenderer::~TextRenderer() {
    // The atlas belongs to a GL context that may be gone by now; ReleaseGl() is the owner's job.
    shaper_.reset(); // it may hold references to the faces
    for (FontFace& f : faces_) FT_Done_Face(f.face);
    if (ft_) FT_Done_FreeType(ft_);
}

bool TextRenderer::Init(std::string* error) {
    if (ft_) return !faces_.empty();
    shaper_ = MakeTextShaper(config_.shaper);
    if (!shaper_) {
        if (error) *error = fmt::format("this build has no {} text shaper", ShaperName(config_.shaper));
        return false;
    }
    std::unique_ptr<FontSource> source = MakeFontSource(config_.fonts, config_.fontFolder);
    if (!source) {
        if (error) *error = fmt::format("this build has no {} font source", FontSourceName(config_.fonts));
        return false;
    }
    if (!source->Open(error)) return false;
    if (FT_Init_FreeType(&ft_) != 0) {
        ft_ = nullptr;
        if (error) *error = "FreeType could not start";
        return false;
    }
    // The character a role's face must have to be taken for it.
    auto probe = [](FontRole role) -> char32_t {
        switch (role) {
        case FontRole::Latin: return U'A';
        case FontRole::Arabic: return 0x0645;
        case FontRole::Devanagari: return 0x0928;
        case FontRole::Cjk: return 0x4F60;
        case FontRole::Fallback: return 0xFFFD;
        }
        return U'A';
    };
    std::string summary, latinFault;
    for (const FontRole role : kFontRoles) {
        const char32_t want = probe(role);
        bool placed = false, faulted = false;
        for (const FontCandidate& m : source->Candidates(role)) {
            const bool known = std::any_of(faces_.begin(), faces_.end(),
                                           [&](const FontFace& f) { return f.file == m.file && f.index == m.index; });
            if (known) {
                // An earlier face already covers this script when it has the probe character.
                placed = std::any_of(faces_.begin(), faces_.end(), [&](const FontFace& f) {
                    return f.file == m.file && FT_Get_Char_Index(f.face, want) != 0;
                });
                if (placed) break;
                continue;
            }
            FT_Face face = nullptr;
            const char* fault = nullptr;
            if (FT_New_Face(ft_, m.file.c_str(), m.index, &face) != 0) {
                face = nullptr;
                fault = "it is missing or not a font FreeType can open";
            } else if (!FT_IS_SCALABLE(face)) {
                fault = "it is not a scalable font";
            } else if (FT_Get_Char_Index(face, want) == 0) {
                fault = "it lacks the characters of its role";
            }
            if (fault) {
                if (face) FT_Done_Face(face);
                // A face the manifest names is part of the game: its loss is a fault, not a search miss.
                if (m.listed) {
                    const std::string what = fmt::format("the {} font {} cannot be used: {}", RoleName(role), m.file, fault);
                    if (role == FontRole::Latin) latinFault = what; // Init fails with it
                    else eng::Log::Error("Text: " + what);
                    faulted = true;
                }
                continue;
            }
            faces_.push_back({role, m.family, m.file, m.index, face});
            summary += fmt::format("{}{} ({})", summary.empty() ? "" : ", ", m.family, RoleName(role));
            placed = true;
            break;
        }
        if (!placed && !faulted && role != FontRole::Fallback)
            eng::Log::Warningf("Text: no {} font found; such text shows empty boxes", RoleName(role));
        if (faces_.empty()) {
            if (error)
                *error = !latinFault.empty() ? latinFault : fmt::format("no Latin font found with {}", FontSourceName(config_.fonts));
            source->Close();
            return false;
        }
    }
    source->Close();
    for (const FontFace& f : faces_) ftFaces_.push_back(f.face);
    eng::Log::Infof("Text fonts: {}", summary);
    return true;
}

void TextRenderer::SetPixelSize(int px) {
    if (px == currentPx_) return;
    for (FontFace& f : faces_) FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(px));
    currentPx_ = px;
}

int TextRenderer::FaceFor(char32_t cp, int previous) const {
    const bool mark = IsMarkOrJoiner(cp);
    if (previous >= 0 && (mark || IsSpace(cp))) {
        if (mark || FT_Get_Char_Index(faces_[static_cast<size_t>(previous)].face, cp) != 0) return previous;
    }
    for (size_t i = 0; i < faces_.size(); ++i)
        if (FT_Get_Char_Index(faces_[i].face, cp) != 0) return static_cast<int>(i);
    return previous >= 0 ? previous : 0;
}

float TextRenderer::ShapeClean(std::string_view clean, int px, std::vector<ShapedGlyph>& out) {
    out.clear();
    if (clean.empty() || faces_.empty() || px <= 0) return 0.0f;
    SetPixelSize(px);
    // Runs of characters that share a face, in UTF-8 bytes; both shapers take the same runs.
    faceRuns_.clear();
    int previous = -1;
    for (size_t i = 0; i < clean.size();) {
        char32_t cp;
        const size_t len = Decode(clean, i, cp);
        const int f = FaceFor(cp, previous);
        if (faceRuns_.empty() || f != faceRuns_.back().face)
            faceRuns_.push_back({static_cast<uint32_t>(i), 0, f});
        faceRuns_.back().length += static_cast<uint32_t>(len);
        previous = f;
        i += len;
    }
    return shaper_->Shape(clean, faceRuns_, ftFaces_, px, out);
}

ShapedLine TextRenderer::Shape(std::string_view utf8, float pixelSize) {
    ShapedLine line;
    const int px = RasterPx(pixelSize);
    Sanitize(utf8, line.text, false);
    if (px == 0) return line;
    const float scale = pixelSize / static_cast<float>(px);
    line.width = ShapeClean(line.text, px, line.glyphs) * scale;
    for (ShapedGlyph& g : line.glyphs) {
        g.x *= scale;
        g.y *= scale;
        g.advance *= scale;
    }
    return line;
}

float TextRenderer::MeasureWidth(std::string_view utf8, float pixelSize) {
    const int px = RasterPx(pixelSize);
    if (px == 0) return 0.0f;
    Sanitize(utf8, clean_, true);
    float widest = 0.0f;
    for (size_t start = 0; start <= clean_.size();) {
        const size_t end = std::min(clean_.find('\n', start), clean_.size());
        widest = std::max(widest, ShapeClean(std::string_view(clean_).substr(start, end - start), px, shaped_));
        start = end + 1;
    }
    return widest * pixelSize / static_cast<float>(px);
}

bool TextRenderer::EnsureAtlas() {
    if (atlas_) return true;
    GLint maxSize = 0, previous = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    atlasSize_ = std::min(2048, static_cast<int>(maxSize));
    if (atlasSize_ < 256) return false;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, atlasSize_, atlasSize_, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    // A new texture's contents are undefined; quads reach into the padding, which must be empty.
    const std::vector<uint8_t> zeros(static_cast<size_t>(atlasSize_) * static_cast<size_t>(atlasSize_) * 2, 0);
    Upload(0, 0, atlasSize_, atlasSize_, zeros.data());
    return true;
}

void TextRenderer::ReleaseGl() {
    if (atlas_) glDeleteTextures(1, &atlas_);
    atlas_ = 0;
    glyphs_.clear();
    shelves_.clear();
    shelfBottom_ = 0;
    ++atlasGen_; // every cached layout points into the old texture
}

bool TextRenderer::Pack(int w, int h, int& x, int& y) {
    if (w > atlasSize_ || h > atlasSize_) return false;
    for (Shelf& s : shelves_) {
        // A shelf takes glyphs up to its height but not much smaller ones, which would waste it.
        if (h <= s.h && h * 4 >= s.h * 3 && s.x + w <= atlasSize_) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (shelfBottom_ + h > atlasSize_) return false;
    shelves_.push_back({shelfBottom_, h, w});
    x = 0;
    y = shelfBottom_;
    shelfBottom_ += h;
    return true;
}

void TextRenderer::ResetAtlas() {
    eng::Log::Info("Text: glyph atlas full, starting it again");
    glyphs_.clear();
    shelves_.clear();
    shelfBottom_ = 0;
    ++atlasGen_;
    // Old glyphs must not show through the padding that quads reach into.
    const std::vector<uint8_t> zeros(static_cast<size_t>(atlasSize_) * static_cast<size_t>(atlasSize_) * 2, 0);
    Upload(0, 0, atlasSize_, atlasSize_, zeros.data());
}

void TextRenderer::Upload(int x, int y, int w, int h, const uint8_t* pixels) {
    // The 3D renderer's texture binding and unpack alignment are left as they were.
    GLint previous = 0, align = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RG, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

namespace {

/// Coverage at a point of a padded glyph box (x, y in texels, texel centres at half units), read as
/// the GPU's bilinear filter reads the atlas; nothing outside the box (a neighbour's empty padding).
float Bilinear(const std::vector<uint8_t>& c, int w, int h, float x, float y) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int i, int j) -> float {
        if (i < 0 || j < 0 || i >= w || j >= h) return 0.0f;
        return static_cast<float>(c[static_cast<size_t>(j * w + i)]);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return (top + (bottom - top) * ty) / 255.0f;
}

} // namespace

float TextRenderer::HaloRadius(float rasterPx) {
    return std::clamp(rasterPx * 0.06f, 1.0f, static_cast<float>(kPadding - 1));
}

void TextRenderer::BakeHalo(const std::vector<uint8_t>& coverage, int w, int h, float radius, std::vector<uint8_t>& out) {
    // The halo at each texel centre is the largest coverage on a ring of `radius` texels around it
    // (eight points) and, a little softer, on the ring of half that (four points): what the halo's
    // fragment shader once read for every pixel, thirteen texture reads, now read once from green.
    static constexpr float kRing[8][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                          {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 2);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const size_t k = static_cast<size_t>(j * w + i);
            const float cx = static_cast<float>(i) + 0.5f, cy = static_cast<float>(j) + 0.5f;
            float o = static_cast<float>(coverage[k]) / 255.0f;
            for (const auto& d : kRing) o = std::max(o, Bilinear(coverage, w, h, cx + d[0] * radius, cy + d[1] * radius));
            for (int r = 0; r < 8; r += 2)
                o = std::max(o, 0.8f * Bilinear(coverage, w, h, cx + kRing[r][0] * radius * 0.5f, cy + kRing[r][1] * radius * 0.5f));
            out[k * 2] = coverage[k];
            out[k * 2 + 1] = static_cast<uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255.0f));
        }
    }
}

const TextRenderer::Glyph& TextRenderer::GlyphFor(int face, uint32_t glyph, int px) {
    static const Glyph kEmpty{0, 0, 0, 0, 0, 0, 0, 0, true};
    const uint64_t key = (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(px) << 32) | glyph;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    SetPixelSize(px);
    FT_Face f = faces_[static_cast<size_t>(face)].face;
    Glyph g = kEmpty;
    if (FT_Load_Glyph(f, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int W = w + 2 * kPadding, H = h + 2 * kPadding;
            int x = 0, y = 0;
            if (!Pack(W, H, x, y)) {
                ResetAtlas();
                if (!Pack(W, H, x, y)) return kEmpty; // larger than the whole atlas: not drawn
            }
            coverage_.assign(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
            for (int r = 0; r < h; ++r) {
                const unsigned char* row = bm.pitch >= 0 ? bm.buffer + r * bm.pitch : bm.buffer + (h - 1 - r) * -bm.pitch;
                std::memcpy(&coverage_[static_cast<size_t>((r + kPadding) * W + kPadding)], row, static_cast<size_t>(w));
            }
            BakeHalo(coverage_, W, H, HaloRadius(static_cast<float>(px)), scratch_);
            Upload(x, y, W, H, scratch_.data());
            const float s = 1.0f / static_cast<float>(atlasSize_);
            // Texture row y holds the bitmap's top row, so the quad's bottom edge maps to y + H.
            g.x0 = static_cast<float>(f->glyph->bitmap_left - kPadding);
            g.y1 = static_cast<float>(f->glyph->bitmap_top + kPadding);
            g.x1 = g.x0 + static_cast<float>(W);
            g.y0 = g.y1 - static_cast<float>(H);
            g.u0 = static_cast<float>(x) * s;
            g.u1 = static_cast<float>(x + W) * s;
            g.v0 = static_cast<float>(y + H) * s;
            g.v1 = static_cast<float>(y) * s;
            g.empty = false;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

namespace {

/// Chinese and Japanese are written without spaces: a line may break between any two of their
/// characters, except where the punctuation rules below forbid it.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}
/// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kSet = U"、。，．！？：；）」』】〉》〕ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ・…‥％,.!?:;)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（「『【〈《〔([{";
    return kSet.find(c) != std::u32string_view::npos;
}
bool IsBreakSpace(char32_t c) { return c == ' ' || c == 0x3000; } // a no-break space holds its neighbours

} // namespace

void TextRenderer::BreakParagraph(std::string_view para, int px, int wrapPx, std::vector<std::string_view>& lines) {
    if (wrapPx <= 0 || ShapeClean(para, px, shaped_) <= static_cast<float>(wrapPx)) {
        lines.push_back(para);
        return;
    }
    // Where a line may end, and where the next one then starts (past the spaces it broke at).
    breaks_.clear();
    char32_t prev = 0;
    for (size_t i = 0; i < para.size();) {
        char32_t cp;
        const size_t len = Decode(para, i, cp);
        if (IsBreakSpace(cp)) {
            size_t j = i + len;
            for (char32_t next; j < para.size();) {
                const size_t l = Decode(para, j, next);
                if (!IsBreakSpace(next)) break;
                j += l;
            }
            if (i > 0 && j < para.size()) breaks_.push_back({i, j});
            prev = ' ';
            i = j;
            continue;
        }
        if (i > 0 && prev != ' ' && (IsCjk(cp) || IsCjk(prev)) && !NoLineStart(cp) && !NoLineEnd(prev) &&
            !IsMarkOrJoiner(cp))
            breaks_.push_back({i, i});
        prev = cp;
        i += len;
    }
    breaks_.push_back({para.size(), para.size()});
    // Greedy: each line takes as much as fits. Lines are shaped whole, so joined scripts and
    // kerning measure as they will be drawn.
    size_t lineStart = 0, k = 0;
    while (lineStart < para.size()) {
        while (breaks_[k].first <= lineStart) ++k;
        size_t best = SIZE_MAX;
        for (; k < breaks_.size(); ++k) {
            const std::string_view candidate = para.substr(lineStart, breaks_[k].first - lineStart);
            if (ShapeClean(candidate, px, shaped_) > static_cast<float>(wrapPx)) break;
            best = k;
        }
        if (best == SIZE_MAX) {
            // One word wider than the box (an address, a long compound): it is cut where it must be.
            const size_t cut = CutLongWord(para, lineStart, breaks_[k].first, px, wrapPx);
            lines.push_back(para.substr(lineStart, cut - lineStart));
            lineStart = cut == breaks_[k].first ? breaks_[k].second : cut;
            continue;
        }
        lines.push_back(para.substr(lineStart, breaks_[best].first - lineStart));
        lineStart = breaks_[best].second;
        k = best + 1;
    }
}

size_t TextRenderer::CutLongWord(std::string_view para, size_t start, size_t end, int px, int wrapPx) {
    // The longest piece that fits, ending between two characters (never before a mark or joiner,
    // which belong to the character before them); in an address, after its last '/', '.', '-',
    // '_', '?', '&', '=' or '@' within that piece, so that its parts stay readable.
    size_t fits = 0, afterPunct = 0;
    for (size_t i = start; i < end;) {
        char32_t cp;
        size_t next = i + Decode(para, i, cp);
        while (next < end) {
            char32_t mark;
            const size_t len = Decode(para, next, mark);
            if (!IsMarkOrJoiner(mark)) break;
            next += len;
        }
        if (fits != 0 && ShapeClean(para.substr(start, next - start), px, shaped_) > static_cast<float>(wrapPx)) break;
        fits = next;
        if (std::u32string_view(U"/.-_?&=@").find(cp) != std::u32string_view::npos && next < end) afterPunct = next;
        i = next;
    }
    // A piece cut after punctuation must still fill half the line, or the line looks broken.
    if (afterPunct > start && (afterPunct - start) * 2 >= fits - start) return afterPunct;
    return fits; // at least one character, so the text always moves on
}

void TextRenderer::BuildBlock(std::string_view utf8, int px, int wrapPx, Block& block) {
    Sanitize(utf8, clean_, true);
    const std::string_view all(clean_);
    auto addLine = [&](std::string_view line) {
        const auto first = static_cast<uint32_t>(block.quads.size());
        const float width = ShapeClean(line, px, shaped_);
        for (const ShapedGlyph& sg : shaped_) {
            const Glyph& g = GlyphFor(sg.face, sg.glyph, px);
            if (g.empty) continue;
            block.quads.push_back({sg.x + g.x0, sg.y + g.y0, sg.x + g.x1, sg.y + g.y1, g.u0, g.v0, g.u1, g.v1});
        }
        block.lines.push_back({first, static_cast<uint32_t>(block.quads.size()) - first, width});
    };
    auto addParagraph = [&](std::string_view para) {
        lineViews_.clear();
        BreakParagraph(para, px, wrapPx, lineViews_);
        for (std::string_view line : lineViews_) addLine(line);
    };
    // At most twice: the second pass starts on an emptied atlas when the first filled it up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t gen = atlasGen_;
        block.quads.clear();
        block.lines.clear();
        for (size_t start = 0; start <= all.size();) {
            const size_t end = std::min(all.find('\n', start), all.size());
            addParagraph(all.substr(start, end - start));
            start = end + 1;
        }
        block.atlasGen = atlasGen_;
        block.wrapPx = wrapPx;
        if (gen == atlasGen_) return;
    }
    // Even an empty atlas cannot hold this text's glyphs at this size: its first glyphs were
    // overwritten by its last. Drawing nothing beats drawing garbage.
    eng::Log::Warningf("Text: {} bytes of text at {} px need more than the glyph atlas; not drawn", utf8.size(), px);
    block.quads.clear();
    for (Line& line : block.lines) line.first = line.count = 0;
}

TextRenderer::Block* TextRenderer::PrepareBlock(std::string_view utf8, float size, const eng::Rect& rect,
                                               float pixelsPerUnit, bool wrap, LineBox& box) {
    if (!std::isfinite(size) || size <= 0.0f || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f) return nullptr;
    const int px = RasterPx(size * pixelsPerUnit);
    if (px == 0 || faces_.empty() || utf8.empty() || !EnsureAtlas()) return nullptr;
    BlockMap& map = blocks_[px];
    auto it = map.find(utf8);
    if (it == map.end()) {
        it = map.emplace(std::string(utf8), Block{}).first;
        ++blockCount_;
    }
    Block& b = it->second;
    const float s = size / static_cast<float>(px);
    const int wrapPx = wrap ? std::max(1, static_cast<int>(rect.w / s)) : 0;
    if (b.atlasGen != atlasGen_ || b.wrapPx != wrapPx) BuildBlock(utf8, px, wrapPx, b);
    b.lastUsed = frame_;

    // The first face's metrics set the line box, whatever faces the glyphs came from.
    SetPixelSize(px);
    const FT_Size_Metrics& m = faces_[0].face->size->metrics;
    box.scale = s;
    box.ascender = static_cast<float>(m.ascender) / 64.0f * s;
    box.descender = static_cast<float>(m.descender) / 64.0f * s;
    box.height = static_cast<float>(m.height) / 64.0f * s;
    return &b;
}

void TextRenderer::PlaceLine(const Block& b, const Line& line, const LineBox& box, float lineCentre,
                             const eng::Rect& rect, eng::TextAlign align, std::vector<GlyphQuad>& out) const {
    const float s = box.scale, width = line.width * s;
    const float baseline = lineCentre - (box.ascender + box.descender) * 0.5f;
    float x = rect.x;
    if (align == eng::TextAlign::Center) x = rect.x + (rect.w - width) * 0.5f;
    else if (align == eng::TextAlign::Right) x = rect.x + rect.w - width;
    for (uint32_t q = line.first; q < line.first + line.count; ++q) {
        const GlyphQuad& g = b.quads[q];
        out.push_back({x + g.x0 * s, baseline + g.y0 * s, x + g.x1 * s, baseline + g.y1 * s, g.u0, g.v0, g.u1, g.v1});
    }
}

float TextRenderer::LayoutScrolled(std::string_view utf8, float size, const eng::Rect& rect, eng::TextAlign align,
                                   float pixelsPerUnit, float offset, std::vector<GlyphQuad>& out) {
    LineBox box;
    const Block* b = PrepareBlock(utf8, size, rect, pixelsPerUnit, true, box);
    if (!b) return 0.0f;
    const float top = rect.y + rect.h + offset;
    for (size_t i = 0; i < b->lines.size(); ++i) {
        const float lineCentre = top - (static_cast<float>(i) + 0.5f) * box.height;
        if (lineCentre - box.height * 0.5f > rect.y + rect.h) continue; // scrolled past, above the top
        if (lineCentre + box.height * 0.5f < rect.y) break;            // not reached yet, below the bottom
        PlaceLine(*b, b->lines[i], box, lineCentre, rect, align, out);
    }
    return static_cast<float>(b->lines.size()) * box.height;
}

float TextRenderer::Layout(std::string_view utf8, float size, const eng::Rect& rect, eng::TextAlign align,
                           float pixelsPerUnit, std::vector<GlyphQuad>& out, bool wrap) {
    LineBox box;
    const Block* block = PrepareBlock(utf8, size, rect, pixelsPerUnit, wrap, box);
    if (!block) return 0.0f;
    const Block& b = *block;
    const float lineH = box.height;
    const float n = static_cast<float>(b.lines.size());
    float centreY = rect.y + rect.h * 0.5f;
    // A wrapped text taller than its box is read from its top; what does not fit is left out.
    const bool overflows = wrap && n * lineH > rect.h;
    if (overflows) centreY = rect.y + rect.h - n * lineH * 0.5f;
    float widest = 0.0f;
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const Line& line = b.lines[i];
        const float width = line.width * box.scale;
        const float lineCentre = centreY + ((n - 1.0f) * 0.5f - static_cast<float>(i)) * lineH;
        if (overflows && lineCentre - lineH * 0.5f < rect.y - 0.01f) break;
        widest = std::max(widest, width);
        PlaceLine(b, line, box, lineCentre, rect, align, out);
    }
    return widest;
}

float TextRenderer::InkWidth(std::string_view line, int px) {
    const float pen = ShapeClean(line, px, shaped_);
    // Marks and matras reach past their advances (Hindi "ें" at the end of a word): the line is as
    // wide as its pen travel plus the larger overhang on both sides, so it fits whatever its alignment.
    float over = 0.0f;
    for (const ShapedGlyph& g : shaped_) {
        FT_Face f = faces_[static_cast<size_t>(g.face)].face;
        if (FT_Load_Glyph(f, g.glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) continue;
        const float left = g.x + static_cast<float>(f->glyph->metrics.horiBearingX) / 64.0f;
        const float right = left + static_cast<float>(f->glyph->metrics.width) / 64.0f;
        over = std::max({over, -left, right - pen});
    }
    return pen + 2.0f * over;
}

bool TextRenderer::Fits(std::string_view clean, float size, const eng::Rect& rect, bool wrap, float pixelsPerUnit) {
    // The same raster size, scale and line breaks as Layout() uses, so what fits here fits there.
    const int px = RasterPx(size * pixelsPerUnit);
    if (px == 0) return true;
    const float s = size / static_cast<float>(px);
    const int wrapPx = wrap ? std::max(1, static_cast<int>(rect.w / s)) : 0;
    size_t lines = 0;
    for (size_t start = 0; start <= clean.size();) {
        const size_t end = std::min(clean.find('\n', start), clean.size());
        fitLines_.clear();
        BreakParagraph(clean.substr(start, end - start), px, wrapPx, fitLines_);
        for (std::string_view line : fitLines_)
            if (InkWidth(line, px) * s > rect.w + 0.5f) return false;
        lines += fitLines_.size();
        start = end + 1;
    }
    if (!wrap) return true;
    SetPixelSize(px);
    const float lineH = static_cast<float>(faces_[0].face->size->metrics.height) / 64.0f * s;
    return static_cast<float>(lines) * lineH <= rect.h + 0.5f;
}

float TextRenderer::FitSize(std::string_view utf8, float size, float minSize, const eng::Rect& rect, bool wrap,
                            float pixelsPerUnit) {
    if (faces_.empty() || !std::isfinite(size) || size <= 0.0f || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f)
        return size;
    minSize = std::isfinite(minSize) ? std::min(std::max(minSize, 1.0f), size) : size;
    const FitKey key{size, minSize, rect.w, rect.h, pixelsPerUnit, wrap};
    // One text may sit in boxes of several sizes at once ("YES" on two popups): each has its entry.
    auto it = fits_.find(utf8);
    if (it != fits_.end())
        for (const Fit& f : it->second)
            if (f.key == key) return f.result;
    if (fits_.size() > 512) { // counters make new strings; fitted texts are few
        fits_.clear();
        it = fits_.end();
    }
    Sanitize(utf8, fitText_, true);
    float result = size;
    if (!Fits(fitText_, size, rect, wrap, pixelsPerUnit)) {
        // Fitting is not linear in the size (rasters are bucketed, wrapped lines jump): search.
        float lo = minSize, hi = size;
        result = minSize;
        for (int i = 0; i < 10 && hi - lo > 0.25f; ++i) {
            const float mid = 0.5f * (lo + hi);
            if (Fits(fitText_, mid, rect, wrap, pixelsPerUnit)) {
                result = mid;
                lo = mid;
            } else {
                hi = mid;
            }
        }
    }
    if (it == fits_.end()) it = fits_.emplace(std::string(utf8), std::vector<Fit>{}).first;
    if (it->second.size() >= 8) it->second.clear(); // a box that keeps changing size (an animation)
    it->second.push_back({key, result});
    return result;
}

void TextRenderer::EndFrame() {
    ++frame_;
    if (blockCount_ <= 256) return;
    // Counters and timers make a new string most frames; drop what has not been drawn for a while.
    for (auto& [px, map] : blocks_) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.lastUsed + 300 < frame_) {
                it = map.erase(it);
                --blockCount_;
            } else {
                ++it;
            }
        }
    }
}

} // namespace platform

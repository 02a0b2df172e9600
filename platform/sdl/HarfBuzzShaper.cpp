// Our own shaper for platforms without raqm: FriBidi for the paragraph's embedding levels, runs split
// by level, script and face, reordered into visual order, each shaped by HarfBuzz on a FreeType font.
// It follows raqm's rules on purpose (direction from the first strong character, trailing spaces at
// the paragraph level (FriBidi does that for a whole paragraph), common characters taking a neighbour's script, one HarfBuzz buffer per run
// marked as both beginning and end of text), so both give the same glyphs and a test can say so.
#include <hb-ft.h>
#include <hb.h>

#include <fribidi.h>

#include <algorithm>

#include "platform/sdl/TextShaper.h"
#include "platform/sdl/Utf8Text.h"

namespace platform {
namespace {

/// Brackets and quotes that take the script of the text they open into, in pairs (open, close),
/// sorted so a binary search finds them.
constexpr char32_t kPaired[] = {
    0x0028, 0x0029, 0x003C, 0x003E, 0x005B, 0x005D, 0x007B, 0x007D, 0x00AB, 0x00BB, 0x2018, 0x2019,
    0x201C, 0x201D, 0x2039, 0x203A, 0x3008, 0x3009, 0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F,
    0x3010, 0x3011, 0x3014, 0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301A, 0x301B,
};

int PairIndex(char32_t c) {
    const auto* end = std::end(kPaired);
    const auto* it = std::lower_bound(std::begin(kPaired), end, c);
    return it != end && *it == c ? static_cast<int>(it - std::begin(kPaired)) : -1;
}

class HarfBuzzShaper final : public TextShaper {
public:
    HarfBuzzShaper() : buffer_(hb_buffer_create()), language_(hb_language_get_default()) {}
    ~HarfBuzzShaper() override {
        for (Font& f : fonts_) hb_font_destroy(f.font);
        hb_buffer_destroy(buffer_);
    }
    HarfBuzzShaper(const HarfBuzzShaper&) = delete;
    HarfBuzzShaper& operator=(const HarfBuzzShaper&) = delete;

    ShaperKind kind() const override { return ShaperKind::HarfBuzz; }

    float Shape(std::string_view clean, std::span<const FaceRun> runs, std::span<const FT_Face> faces, int px,
                std::vector<ShapedGlyph>& out) override {
        out.clear();
        if (clean.empty() || faces.empty() || !hb_buffer_allocation_successful(buffer_)) return 0.0f;
        Decode(clean, runs);
        if (chars_.empty()) return 0.0f;
        ResolveLevels();
        ResolveScripts();
        LevelRuns();
        float pen = 0.0f;
        // Visual order: level runs as reordered; inside a right-to-left run its pieces go from its
        // logical end to its start, and HarfBuzz returns each piece's glyphs already left to right.
        for (const LevelRun& lr : levelRuns_) {
            const bool rtl = FRIBIDI_LEVEL_IS_RTL(lr.level);
            const size_t first = lr.first, last = lr.first + lr.count; // [first, last) in characters
            if (!rtl) {
                for (size_t i = first; i < last;) {
                    size_t j = i + 1;
                    while (j < last && Same(i, j)) ++j;
                    pen = ShapePiece(clean, i, j, false, faces, px, pen, out);
                    i = j;
                }
            } else {
                for (size_t j = last; j > first;) {
                    size_t i = j - 1;
                    while (i > first && Same(i - 1, j - 1)) --i;
                    pen = ShapePiece(clean, i, j, true, faces, px, pen, out);
                    j = i;
                }
            }
        }
        return pen;
    }

private:
    struct Font {
        FT_Face face;
        hb_font_t* font;
        int px;
    };
    struct LevelRun {
        uint32_t first, count;
        FriBidiLevel level;
    };
    struct Open {
        int pair;
        hb_script_t script;
    };

    void Decode(std::string_view clean, std::span<const FaceRun> runs) {
        chars_.clear();
        offsets_.clear();
        faceOf_.clear();
        size_t run = 0;
        for (size_t i = 0; i < clean.size();) {
            char32_t cp;
            const size_t len = utf8::Decode(clean, i, cp);
            while (run + 1 < runs.size() && i >= runs[run].start + runs[run].length) ++run;
            chars_.push_back(static_cast<FriBidiChar>(cp));
            offsets_.push_back(static_cast<uint32_t>(i));
            faceOf_.push_back(runs.empty() ? 0 : runs[run].face);
            i += len;
        }
        offsets_.push_back(static_cast<uint32_t>(clean.size()));
    }

    void ResolveLevels() {
        const auto n = static_cast<FriBidiStrIndex>(chars_.size());
        types_.resize(chars_.size());
        brackets_.resize(chars_.size());
        levels_.resize(chars_.size());
        fribidi_get_bidi_types(chars_.data(), n, types_.data());
        fribidi_get_bracket_types(chars_.data(), n, types_.data(), brackets_.data());
        FriBidiParType base = FRIBIDI_PAR_ON; // the first strong character decides
        if (fribidi_get_par_embedding_levels_ex(types_.data(), brackets_.data(), n, &base, levels_.data()) == 0) {
            // FriBidi could not allocate: left to right is still readable for most of our texts.
            std::fill(levels_.begin(), levels_.end(), FriBidiLevel{0});
        }
        // The line is the whole paragraph, so FriBidi has already put the spaces at its end back at
        // the paragraph's level (rule L1): the levels are final.
    }

    /// Common and inherited characters (spaces, digits, punctuation, marks) join the script before
    /// them, a closing bracket its opening's, and those at the start the first real script after them.
    void ResolveScripts() {
        hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
        scripts_.resize(chars_.size());
        for (size_t i = 0; i < chars_.size(); ++i) scripts_[i] = hb_unicode_script(funcs, chars_[i]);
        open_.clear();
        hb_script_t last = HB_SCRIPT_INVALID;
        bool started = false;
        for (size_t i = 0; i < chars_.size(); ++i) {
            hb_script_t& s = scripts_[i];
            if (started && s == HB_SCRIPT_COMMON) {
                const int pair = PairIndex(chars_[i]);
                if (pair >= 0 && pair % 2 == 0) {
                    s = last;
                    open_.push_back({pair, s});
                } else if (pair >= 0) {
                    while (!open_.empty() && open_.back().pair != pair - 1) open_.pop_back();
                    s = open_.empty() ? last : open_.back().script;
                    last = s;
                } else {
                    s = last;
                }
            } else if (started && s == HB_SCRIPT_INHERITED) {
                s = last;
            } else {
                last = s;
                started = true;
            }
        }
        for (size_t i = chars_.size() - 1; i-- > 0;)
            if (scripts_[i] == HB_SCRIPT_COMMON || scripts_[i] == HB_SCRIPT_INHERITED) scripts_[i] = scripts_[i + 1];
    }

    /// Runs of one embedding level, in visual order (rule L2: from the highest level down to the
    /// lowest odd one, every stretch of runs at that level or above is reversed).
    void LevelRuns() {
        levelRuns_.clear();
        FriBidiLevel maxLevel = 0;
        for (size_t i = 0; i < chars_.size();) {
            size_t j = i + 1;
            while (j < chars_.size() && levels_[j] == levels_[i]) ++j;
            levelRuns_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(j - i), levels_[i]});
            maxLevel = std::max(maxLevel, levels_[i]);
            i = j;
        }
        for (FriBidiLevel level = maxLevel; level > 0; --level) {
            for (size_t i = 0; i < levelRuns_.size();) {
                if (levelRuns_[i].level < level) {
                    ++i;
                    continue;
                }
                size_t j = i + 1;
                while (j < levelRuns_.size() && levelRuns_[j].level >= level) ++j;
                std::reverse(levelRuns_.begin() + static_cast<std::ptrdiff_t>(i), levelRuns_.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
    }

    bool Same(size_t a, size_t b) const { return faceOf_[a] == faceOf_[b] && scripts_[a] == scripts_[b]; }

    hb_font_t* FontFor(FT_Face face, int px) {
        auto it = std::find_if(fonts_.begin(), fonts_.end(), [&](const Font& f) { return f.face == face; });
        if (it == fonts_.end()) {
            hb_font_t* font = hb_ft_font_create_referenced(face);
            // The same hinting as the glyphs are drawn with, so advances match the pictures.
            hb_ft_font_set_load_flags(font, FT_LOAD_TARGET_LIGHT);
            fonts_.push_back({face, font, px});
            return font;
        }
        // The renderer resizes the faces between calls; HarfBuzz reads the new scale only when told.
        if (it->px != px) {
            hb_ft_font_changed(it->font);
            it->px = px;
        }
        return it->font;
    }

    /// Shapes characters [i, j), all of one level, face and script; appends their glyphs at `pen`.
    float ShapePiece(std::string_view clean, size_t i, size_t j, bool rtl, std::span<const FT_Face> faces, int px,
                     float pen, std::vector<ShapedGlyph>& out) {
        const int face = faceOf_[i];
        hb_buffer_clear_contents(buffer_);
        // The whole text goes in as context, so joining and contextual forms see across pieces.
        hb_buffer_add_utf8(buffer_, clean.data(), static_cast<int>(clean.size()), offsets_[i],
                           static_cast<int>(offsets_[j] - offsets_[i]));
        hb_buffer_set_script(buffer_, scripts_[i]);
        hb_buffer_set_language(buffer_, language_);
        // A right-to-left buffer also mirrors brackets and other mirrored characters.
        hb_buffer_set_direction(buffer_, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
        hb_shape(FontFor(faces[static_cast<size_t>(face)], px), buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, nullptr);
        for (unsigned k = 0; k < count; ++k) {
            const float advance = static_cast<float>(pos[k].x_advance) / 64.0f;
            out.push_back({info[k].codepoint, face, pen + static_cast<float>(pos[k].x_offset) / 64.0f,
                           static_cast<float>(pos[k].y_offset) / 64.0f, advance, info[k].cluster});
            pen += advance;
        }
        return pen;
    }

    hb_buffer_t* buffer_;
    hb_language_t language_;
    std::vector<Font> fonts_;
    // Per character of the text being shaped; kept between calls so shaping reuses the memory.
    std::vector<FriBidiChar> chars_;
    std::vector<uint32_t> offsets_; // byte offset of each character, and the text's length last
    std::vector<int> faceOf_;
    std::vector<FriBidiCharType> types_;
    std::vector<FriBidiBracketType> brackets_;
    std::vector<FriBidiLevel> levels_;
    std::vector<hb_script_t> scripts_;
    std::vector<Open> open_;
    std::vector<LevelRun> levelRuns_;
};

} // namespace

std::unique_ptr<TextShaper> MakeHarfBuzzShaper() { return std::make_unique<HarfBuzzShaper>(); }

} // namespace platform

// TextShaper: turns one line of clean UTF-8, whose characters the text renderer has already given
// to faces, into positioned glyphs in visual order. Two implementations exist: raqm's (the desktop's
// default) and our own from FriBidi + HarfBuzz, for platforms without raqm (the browser). Which ones
// are built is a build option; MakeTextShaper() says which of them this build has.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

/// One glyph of a shaped line, in visual order (left to right).
struct ShapedGlyph {
    uint32_t glyph = 0;   // glyph id in faces()[face]; 0 is .notdef
    int face = 0;
    float x = 0, y = 0;   // pen position in pixels from the line start (y up)
    float advance = 0;
    uint32_t cluster = 0; // byte offset of the glyph's first character in the sanitised text
};

/// Characters [start, start + length) (UTF-8 bytes) are drawn with faces[face].
struct FaceRun {
    uint32_t start = 0, length = 0;
    int face = 0;
};

enum class ShaperKind { Raqm, HarfBuzz };

/// "raqm" or "harfbuzz", the names the build option uses.
const char* ShaperName(ShaperKind kind);

class TextShaper {
public:
    virtual ~TextShaper() = default;
    virtual ShaperKind kind() const = 0;
    /// Shapes `clean` (valid UTF-8, one line, no controls) as one paragraph whose direction its
    /// first strong character decides. `runs` cover the text in logical order; every face is set to
    /// `px` pixels per em. Replaces `out` with the glyphs in visual order and returns the pen advance.
    /// The faces must outlive the shaper (it may keep per-face state between calls).
    virtual float Shape(std::string_view clean, std::span<const FaceRun> runs, std::span<const FT_Face> faces, int px,
                        std::vector<ShapedGlyph>& out) = 0;
};

/// The shaper of `kind`, or null when this build has none of that kind.
std::unique_ptr<TextShaper> MakeTextShaper(ShaperKind kind);
/// The kind the build option chose for this build.
ShaperKind DefaultShaperKind();

} // namespace platform

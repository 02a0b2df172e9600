// TextRenderer: shapes UTF-8 text (with raqm, or our own FriBidi + HarfBuzz shaper) over faces found
// with fontconfig or read from a folder of bundled fonts, breaks it into lines (LineBreaker) and lays
// it out as quads of glyphs from one texture atlas for the UI renderer (GlyphAtlas). The build
// option picks the default shaper and source.
//
// Shaping and measuring need no GL context; Layout() fills the atlas, so it needs the UI's GL
// context current. Any byte string is accepted: invalid UTF-8 becomes U+FFFD, control characters
// other than '\n' are dropped, and a character no face has is drawn as the first face's .notdef box.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/ui/Widgets.h"
#include "platform/sdl/FontSource.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/LineBreaker.h"
#include "platform/sdl/TextShaper.h"

namespace platform {

/// One face opened by Init(), in fallback order.
struct FontFace {
    FontRole role;
    std::string family; // the family the font source named
    std::string file;
    int index = 0;      // face index inside the file (collections)
    FT_Face face = nullptr;
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;
    float width = 0;      // sum of the advances, pixels
    std::string text;     // the sanitised UTF-8 that was shaped (clusters index into it)
};

/// A textured quad of one glyph, padding for the outline included. Coordinates y up.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

/// How a TextRenderer shapes and where it finds its faces; the defaults are the build's choice.
struct TextConfig {
    ShaperKind shaper = DefaultShaperKind();
    FontSourceKind fonts = DefaultFontSourceKind();
    std::string fontFolder = DefaultFontFolder(); // the bundled fonts' folder (holds fonts.json)
};

class TextRenderer {
public:
    /// Empty border, in atlas texels, around every glyph quad so an outline can spread into it.
    static constexpr int kPadding = GlyphAtlas::kPadding;

    explicit TextRenderer(TextConfig config = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Where bundled fonts are read from; before Init() (the browser keeps them in "/fonts").
    void SetFontFolder(std::string folder) { config_.fontFolder = std::move(folder); }
    const TextConfig& config() const { return config_; }
    /// Finds and opens the faces (no GL needed). False with `error` when not even a Latin face
    /// exists, or when the shaper or font source asked for is not part of this build.
    bool Init(std::string* error);
    /// The faces in fallback order; valid after Init().
    const std::vector<FontFace>& faces() const { return faces_; }

    /// Shapes `utf8` as one line ('\n' counts as a space) at `pixelSize` pixels per em. No GL needed.
    ShapedLine Shape(std::string_view utf8, float pixelSize);
    /// Width of the widest line of `utf8` at `pixelSize`, in pixels. No GL needed.
    float MeasureWidth(std::string_view utf8, float pixelSize);

    /// Appends the glyph quads of `utf8` at `size` (caller units per em) to `out`: lines stacked and
    /// centred vertically in `rect`, each aligned inside it by `align`. `pixelsPerUnit` says how big a
    /// unit is on screen so glyphs are rasterised sharp. Returns the widest line's width in units.
    /// With `wrap`, lines break at spaces (and between CJK characters) to fit `rect`'s width (a word
    /// wider than it is cut inside, after an address's punctuation where it can be), and a text
    /// taller than `rect` starts at its top and loses the lines below its bottom.
    /// Needs the GL context current (glyphs go into the atlas).
    float Layout(std::string_view utf8, float size, const eng::Rect& rect, eng::TextAlign align, float pixelsPerUnit,
                 std::vector<GlyphQuad>& out, bool wrap = false);
    /// A text read by scrolling: wrapped to `rect`'s width and stacked from its top, moved up by
    /// `offset` units; only the lines that reach into `rect` are appended (the caller clips their
    /// edges). Returns the whole text's height in units. Needs the GL context, as Layout() does.
    float LayoutScrolled(std::string_view utf8, float size, const eng::Rect& rect, eng::TextAlign align,
                         float pixelsPerUnit, float offset, std::vector<GlyphQuad>& out);

    /// The largest size from `size` down to `minSize` at which `utf8`, laid out as Layout() would,
    /// is no wider than `rect` (and with `wrap`, no taller): `size` itself when it fits, `minSize`
    /// when nothing does. Remembered per text, so a label drawn every frame is measured once. No GL.
    float FitSize(std::string_view utf8, float size, float minSize, const eng::Rect& rect, bool wrap,
                  float pixelsPerUnit);

    /// The atlas texture (GL_RG8: coverage in red, halo in green), 0 before the first Layout().
    unsigned atlasTexture() const { return atlas_.texture(); }
    int atlasSize() const { return atlas_.size(); }
    /// Changes whenever the atlas was emptied to make room; quads laid out before are stale then.
    uint32_t atlasGeneration() const { return atlas_.generation(); }
    /// Once per drawn frame: forgets layouts not used for a while.
    void EndFrame();
    /// Deletes the atlas texture; call with the GL context current before destroying the context.
    void ReleaseGl();

private:
    struct Line {
        uint32_t first, count;
        float width;
    };
    struct Block { // one laid-out text at one raster size, before placement in a rectangle
        std::vector<GlyphQuad> quads;
        std::vector<Line> lines;
        uint32_t atlasGen = 0;
        uint64_t lastUsed = 0;
        int wrapPx = 0; // the width its lines were broken to, in raster pixels; 0 for no wrapping
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using BlockMap = std::unordered_map<std::string, Block, StringHash, std::equal_to<>>;

    struct LineBox { // the first face's line metrics at a block's raster size, in caller units
        float scale = 1, ascender = 0, descender = 0, height = 0;
    };
    /// The laid-out block of `utf8` for a rectangle like `rect`, built or reused; nullptr when
    /// there is nothing to draw.
    Block* PrepareBlock(std::string_view utf8, float size, const eng::Rect& rect, float pixelsPerUnit, bool wrap,
                        LineBox& box);
    void PlaceLine(const Block& b, const Line& line, const LineBox& box, float lineCentre, const eng::Rect& rect,
                   eng::TextAlign align, std::vector<GlyphQuad>& out) const;
    void SetPixelSize(int px);
    int FaceFor(char32_t cp, int previous) const;
    float ShapeClean(std::string_view clean, int px, std::vector<ShapedGlyph>& out);
    struct FitKey {
        float size, minSize, w, h, ppu;
        bool wrap;
        bool operator==(const FitKey&) const = default;
    };
    struct Fit {
        FitKey key{};
        float result = 0;
    };

    struct ShapedWidth; // a LineBreaker::Measure that shapes at one raster size
    /// Breaks one paragraph into lines no wider than `wrapPx` (all of it when `wrapPx` is 0).
    void BreakParagraph(std::string_view para, int px, int wrapPx, std::vector<std::string_view>& lines);
    float InkWidth(std::string_view line, int px);
    bool Fits(std::string_view clean, float size, const eng::Rect& rect, bool wrap, float pixelsPerUnit);
    void BuildBlock(std::string_view utf8, int px, int wrapPx, Block& block);
    const GlyphAtlas::Glyph& GlyphFor(int face, uint32_t glyph, int px);

    TextConfig config_;
    std::unique_ptr<TextShaper> shaper_;
    FT_Library ft_ = nullptr;
    std::vector<FontFace> faces_;
    std::vector<FT_Face> ftFaces_;  // faces_' handles, as the shaper takes them
    std::vector<FaceRun> faceRuns_; // reused while shaping
    int currentPx_ = 0;

    GlyphAtlas atlas_;
    LineBreaker breaker_;

    std::unordered_map<int, BlockMap> blocks_; // by raster size in pixels
    size_t blockCount_ = 0;
    uint64_t frame_ = 0;
    std::string clean_;                 // reused while building
    std::vector<ShapedGlyph> shaped_;   // reused while building
    std::vector<std::string_view> lineViews_, fitLines_;
    std::unordered_map<std::string, std::vector<Fit>, StringHash, std::equal_to<>> fits_;
    std::string fitText_;
};

} // namespace platform

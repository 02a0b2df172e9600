// GlyphAtlas: the one GL_RG8 texture the UI's text is drawn from. Each glyph is rasterised once per
// raster size with FreeType and packed on shelves: its coverage in red and its dark halo (the
// coverage spread over a ring) in green, with an empty border around it that the halo and the
// bilinear filter reach into. When the atlas is full it starts again empty and its generation
// changes, so quads laid out from the old glyphs are known to be stale.
// Needs the UI's GL context current for Ensure(), Add() and Release().
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

class GlyphAtlas {
public:
    /// Empty border, in atlas texels, around every glyph so an outline can spread into it.
    static constexpr int kPadding = 4;
    /// How far, in texels of a glyph rasterised at `rasterPx`, its halo spreads from its ink.
    static float HaloRadius(float rasterPx);
    /// A glyph's padded coverage box (`w` x `h`, rows of bytes) as the atlas holds it: pairs of
    /// coverage and halo bytes, the halo spread `radius` texels around the ink.
    static void BakeHalo(const std::vector<uint8_t>& coverage, int w, int h, float radius, std::vector<uint8_t>& out);

    /// A glyph's padded box in pixels of its raster size, relative to the pen on the baseline (y
    /// up), and where it lies in the atlas.
    struct Glyph {
        float x0, y0, x1, y1, u0, v0, u1, v1;
        bool empty; // nothing to draw: a space, or a glyph larger than the whole atlas
    };

    /// Makes the texture on first use; false when the GL cannot hold a useful atlas.
    bool Ensure();
    /// The glyph `glyph` of face number `face` at `px`, when the atlas holds it.
    const Glyph* Find(int face, uint32_t glyph, int px) const;
    /// Rasterises the glyph from `ftFace` (set to `px` pixels by the caller) into the atlas.
    const Glyph& Add(int face, FT_Face ftFace, uint32_t glyph, int px);
    /// Deletes the texture and forgets every glyph.
    void Release();

    /// The texture (coverage in red, halo in green), 0 before Ensure().
    unsigned texture() const { return texture_; }
    int size() const { return size_; }
    /// Changes whenever the atlas was emptied; glyphs found before are stale then.
    uint32_t generation() const { return generation_; }

private:
    struct Shelf {
        int y, h, x;
    };
    static uint64_t Key(int face, uint32_t glyph, int px) {
        return (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(px) << 32) | glyph;
    }
    bool Pack(int w, int h, int& x, int& y);
    void Reset();
    void Upload(int x, int y, int w, int h, const uint8_t* pixels);

    unsigned texture_ = 0;
    int size_ = 0;
    uint32_t generation_ = 1;
    std::vector<Shelf> shelves_;
    int shelfBottom_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> coverage_, scratch_;
};

} // namespace platform

#include "platform/sdl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "platform/sdl/Gl.h"

namespace platform {

bool GlyphAtlas::Ensure() {
    if (texture_) return true;
    GLint maxSize = 0, previous = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    size_ = std::min(2048, static_cast<int>(maxSize));
    if (size_ < 256) return false;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, size_, size_, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    // A new texture's contents are undefined; quads reach into the padding, which must be empty.
    const std::vector<uint8_t> zeros(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 2, 0);
    Upload(0, 0, size_, size_, zeros.data());
    return true;
}

void GlyphAtlas::Release() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
    glyphs_.clear();
    shelves_.clear();
    shelfBottom_ = 0;
    ++generation_; // every cached layout points into the old texture
}

bool GlyphAtlas::Pack(int w, int h, int& x, int& y) {
    if (w > size_ || h > size_) return false;
    for (Shelf& s : shelves_) {
        // A shelf takes glyphs up to its height but not much smaller ones, which would waste it.
        if (h <= s.h && h * 4 >= s.h * 3 && s.x + w <= size_) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (shelfBottom_ + h > size_) return false;
    shelves_.push_back({shelfBottom_, h, w});
    x = 0;
    y = shelfBottom_;
    shelfBottom_ += h;
    return true;
}

void GlyphAtlas::Reset() {
    eng::Log::Info("Text: glyph atlas full, starting it again");
    glyphs_.clear();
    shelves_.clear();
    shelfBottom_ = 0;
    ++generation_;
    // Old glyphs must not show through the padding that quads reach into.
    const std::vector<uint8_t> zeros(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 2, 0);
    Upload(0, 0, size_, size_, zeros.data());
}

void GlyphAtlas::Upload(int x, int y, int w, int h, const uint8_t* pixels) {
    // The 3D renderer's texture binding and unpack alignment are left as they were.
    GLint previous = 0, align = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    glBindTexture(GL_TEXTURE_2D, texture_);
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

float GlyphAtlas::HaloRadius(float rasterPx) {
    return std::clamp(rasterPx * 0.06f, 1.0f, static_cast<float>(kPadding - 1));
}

void GlyphAtlas::BakeHalo(const std::vector<uint8_t>& coverage, int w, int h, float radius, std::vector<uint8_t>& out) {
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

const GlyphAtlas::Glyph* GlyphAtlas::Find(int face, uint32_t glyph, int px) const {
    const auto it = glyphs_.find(Key(face, glyph, px));
    return it == glyphs_.end() ? nullptr : &it->second;
}

const GlyphAtlas::Glyph& GlyphAtlas::Add(int face, FT_Face f, uint32_t glyph, int px) {
    static const Glyph kEmpty{0, 0, 0, 0, 0, 0, 0, 0, true};
    const uint64_t key = Key(face, glyph, px);
    Glyph g = kEmpty;
    if (FT_Load_Glyph(f, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int W = w + 2 * kPadding, H = h + 2 * kPadding;
            int x = 0, y = 0;
            if (!Pack(W, H, x, y)) {
                Reset();
                if (!Pack(W, H, x, y)) return kEmpty; // larger than the whole atlas: not drawn
            }
            coverage_.assign(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
            for (int r = 0; r < h; ++r) {
                const unsigned char* row = bm.pitch >= 0 ? bm.buffer + r * bm.pitch : bm.buffer + (h - 1 - r) * -bm.pitch;
                std::memcpy(&coverage_[static_cast<size_t>((r + kPadding) * W + kPadding)], row, static_cast<size_t>(w));
            }
            BakeHalo(coverage_, W, H, HaloRadius(static_cast<float>(px)), scratch_);
            Upload(x, y, W, H, scratch_.data());
            const float s = 1.0f / static_cast<float>(size_);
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

} // namespace platform

/*
 * Paints small tiling pictures from hashes and simple formulas, and keeps their GL textures by
 * name. Painting needs no GL and gives the same pixels on each run, since the randomness comes
 * from fixed seeds. Get ties the halves together: it looks in the cache, else generates and
 * uploads, and falls back to a shared white texture. Get, White, Upload and Clear call GL, so a
 * context must be current, also when the object is destroyed with textures in it.
 */
#include "platform/sdl/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include "platform/sdl/Gl.h"
#include <functional>

namespace platform {
namespace {

constexpr int kSize = 128;
constexpr float kTau = 6.2831853f;

// Mixes in unsigned arithmetic, where overflow wraps by definition, so equal inputs give equal
// results everywhere.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Uses the low 16 bits; both 0 and 1 can occur.
float Hash01(uint32_t x, uint32_t y, uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Value noise on a lattice of `cells` per side that wraps around, so the texture tiles seamlessly.
float Noise(float u, float v, int cells, uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The double modulo also handles negatives: with 4 cells, 4 becomes 0 and -1 becomes 3, so the
    // right edge reads the same lattice values as the left.
    const auto wrap = [cells](int i) { return static_cast<uint32_t>(((i % cells) + cells) % cells); };
    // Smoothstep weights have zero slope at the lattice points, which hides the grid in the blend
    // of the four corners below.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash01(wrap(x0), wrap(y0), seed), b = Hash01(wrap(x0 + 1), wrap(y0), seed);
    const float c = Hash01(wrap(x0), wrap(y0 + 1), seed), d = Hash01(wrap(x0 + 1), wrap(y0 + 1), seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// The weights add up to 1, so the sum stays within 0 to 1 and callers can scale it directly. Each
// octave has a whole number of cells, which keeps the tiling.
float Fbm(float u, float v, uint32_t seed) {
    return 0.5f * Noise(u, v, 4, seed) + 0.3f * Noise(u, v, 8, seed + 1) + 0.2f * Noise(u, v, 16, seed + 2);
}

struct Rgb {
    float r, g, b;
};

// Fills a kSize x kSize picture from a colour function of the texel centre in [0,1).
TextureImage Paint(const std::function<Rgb(float u, float v, int x, int y)>& f) {
    TextureImage img{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = f((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize, x, y);
            uint8_t* p = &img.rgba[static_cast<size_t>(y * kSize + x) * 4];
            // Adding 0.5 before the cast rounds to nearest: 0.5 gives 128, not 127.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    return img;
}

Rgb Grey(float v) { return {v, v, v}; }

TextureImage Grass() {
    return Paint([](float u, float v, int x, int) {
        const float base = 0.82f + 0.18f * Fbm(u, v, 11);
        // Short upright blades: a column hash picks where a darker stroke starts and how long it is.
        const auto col = static_cast<uint32_t>(x);
        const float start = Hash01(col, 0, 12), len = 0.04f + 0.06f * Hash01(col, 1, 12);
        float t = v - start;
        // Wraps the distance so a blade can run over the bottom edge: with start 0.95 and v 0.02,
        // t goes from -0.93 to 0.07, still inside a blade 0.08 long.
        t -= std::floor(t);
        const float blade = (Hash01(col, 2, 12) > 0.55f && t < len) ? 0.85f + 0.6f * t : 1.0f;
        const float l = base * std::min(blade, 1.0f);
        return Rgb{l * 0.94f, l, l * 0.9f};
    });
}

TextureImage Path() {
    return Paint([](float u, float v, int, int) {
        float l = 0.86f + 0.14f * Fbm(u, v, 21);
        // Pebbles: one per cell of a wrapping 8x8 grid, at a jittered spot.
        const float gx = u * 8, gy = v * 8;
        const int cx = static_cast<int>(gx), cy = static_cast<int>(gy);
        // A centre lies 0.2 to 0.8 into its cell and the radius reaches 0.26, so a pebble can
        // stick out into the next cell and the neighbours must be tested too.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const auto ix = static_cast<uint32_t>((cx + dx + 8) % 8), iy = static_cast<uint32_t>((cy + dy + 8) % 8);
                // The hash takes the wrapped cell but the position the unwrapped one: left of cell
                // 0 the pebble of cell 7 is placed at -0.8 to -0.2, so distances stay right across
                // the border.
                const float px = static_cast<float>(cx + dx) + 0.2f + 0.6f * Hash01(ix, iy, 22);
                const float py = static_cast<float>(cy + dy) + 0.2f + 0.6f * Hash01(ix, iy, 23);
                const float r = 0.12f + 0.14f * Hash01(ix, iy, 24);
                const float d = std::hypot(gx - px, gy - py);
                if (d < r) l = std::min(l, 0.72f + 0.2f * (d / r));
            }
        return Rgb{l, l * 0.96f, l * 0.9f};
    });
}

TextureImage Wood() {
    return Paint([](float u, float v, int, int) {
        // Four planks across v; grain runs along u, bent by noise so the lines are not ruled.
        const float plank = v * 4;
        const float inPlank = plank - std::floor(plank);
        const float seam = (inPlank < 0.04f || inPlank > 0.96f) ? 0.6f : 1.0f;
        // Seeding by plank number gives each plank its own grain, with a shift of up to three of
        // the 24 lines.
        const float warp = Fbm(u, v, 31 + static_cast<uint32_t>(plank)) * 3.0f;
        const float grain = 0.5f + 0.5f * std::sin((v * 24 + warp) * kTau);
        const float l = (0.78f + 0.16f * grain) * seam;
        return Rgb{l, l * 0.92f, l * 0.84f};
    });
}

TextureImage Checker() {
    // Squares are 16 texels wide, so 8 fit per side; the even number keeps the colours alternating
    // across the tile border.
    return Paint([](float, float, int x, int y) { return Grey(((x / 16 + y / 16) % 2) ? 0.72f : 1.0f); });
}

TextureImage Dots() {
    return Paint([](float u, float v, int, int) {
        // Staggered rows of round dots, four per row, with soft anti-aliased edges.
        const float gy = v * 4;
        const int row = static_cast<int>(gy);
        // Odd rows shift by half a dot spacing. The row count is even, so the stagger carries on
        // in the next tile.
        const float gx = u * 4 + (row % 2 ? 0.5f : 0.0f);
        const float d = std::hypot(gx - std::floor(gx) - 0.5f, gy - std::floor(gy) - 0.5f);
        // A dot spacing is 32 texels, so the 0.03 ramp from dot to background is about one texel
        // wide.
        const float edge = std::clamp((d - 0.2f) / 0.03f, 0.0f, 1.0f);
        return Grey(0.55f + 0.45f * edge);
    });
}

TextureImage Stripes() {
    return Paint([](float u, float v, int, int) {
        // Crossing the tile in u or v adds exactly 4, so the diagonal stripes meet at the borders.
        const float s = (u + v) * 4;
        return Grey(s - std::floor(s) < 0.5f ? 1.0f : 0.74f);
    });
}

TextureImage Noise() {
    return Paint([](float u, float v, int, int) { return Grey(0.76f + 0.24f * Fbm(u, v, 41)); });
}

struct Entry {
    std::string name;
    TextureImage (*make)();
};

// Built on first use; its order is the order of Names(). The type of `make` selects the Noise
// overload without parameters.
const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {{"grass", Grass},     {"path", Path}, {"wood", Wood},
                                             {"checker", Checker}, {"dots", Dots}, {"stripes", Stripes},
                                             {"noise", Noise}};
    return table;
}

} // namespace

const std::vector<std::string>& ProceduralTextures::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : Table()) n.push_back(e.name);
        return n;
    }();
    return names;
}

// An unknown name gives an image without pixels, which Get takes as the sign to use white.
TextureImage ProceduralTextures::Generate(std::string_view name) {
    for (const Entry& e : Table())
        if (e.name == name) return e.make();
    return {};
}

ProceduralTextures::~ProceduralTextures() { Clear(); }

// The caller owns the returned texture. It stays bound to GL_TEXTURE_2D, and the unpack alignment
// stays at 1.
unsigned ProceduralTextures::Upload(const TextureImage& image) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return tex;
}

unsigned ProceduralTextures::White() {
    // Zero means not made yet, as GL never hands out 0 as a texture name.
    if (!white_) white_ = Upload(TextureImage{1, 1, {255, 255, 255, 255}});
    return white_;
}

unsigned ProceduralTextures::Get(const std::string& name) {
    if (name.empty()) return White();
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    const TextureImage image = Generate(name);
    // Unknown names are remembered as white too, so a typo costs one lookup per frame, not a generation.
    const unsigned tex = image.rgba.empty() ? White() : Upload(image);
    cache_.emplace(name, tex);
    return tex;
}

void ProceduralTextures::Clear() {
    // Several unknown names may share white_, so it is skipped here and deleted once below. Ids
    // handed out earlier are invalid afterwards; the next Get makes new ones.
    for (const auto& [name, tex] : cache_)
        if (tex != white_) glDeleteTextures(1, &tex);
    cache_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

} // namespace platform

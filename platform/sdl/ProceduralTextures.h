// ProceduralTextures: the small tileable RGBA textures materials name ("grass", "wood", ...), made
// from code on first use and kept for the life of the GL context. They are near-white patterns on
// purpose: the material colour tints them, so one "dots" texture serves every spotted cap.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

/// An RGBA8 picture, top row first.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class ProceduralTextures {
public:
    /// Names this class can make, in a fixed order.
    static const std::vector<std::string>& Names();
    /// The pixels of a named texture (deterministic); an empty image for an unknown name.
    static TextureImage Generate(std::string_view name);

    ProceduralTextures() = default;
    /// Deletes the GL textures; the context that made them must be current.
    ~ProceduralTextures();
    ProceduralTextures(const ProceduralTextures&) = delete;
    ProceduralTextures& operator=(const ProceduralTextures&) = delete;

    /// The GL texture for `name`, made on the first call (needs a current context). "" and unknown
    /// names give a 1x1 white texture, so an untextured material shows its plain colour.
    unsigned Get(const std::string& name);
    /// The shared white texture.
    unsigned White();
    /// Deletes every texture made so far (before the context goes away).
    void Clear();

private:
    unsigned Upload(const TextureImage& image);
    std::unordered_map<std::string, unsigned> cache_;
    unsigned white_ = 0;
};

} // namespace platform

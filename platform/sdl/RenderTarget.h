// RenderTarget: an offscreen framebuffer (RGBA8 colour, 24-bit depth) of a fixed size. Render tests
// and screenshots draw into one and read it back: reads from a framebuffer object are the same on
// every driver, reads from a window's back buffer are not.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class RenderTarget {
public:
    /// Needs a current GL context. Returns nullptr and sets `error` when the size is not positive or
    /// the driver rejects the framebuffer.
    static std::unique_ptr<RenderTarget> Create(int width, int height, std::string& error);
    /// Frees the GL objects; the context that made them must still be current.
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes this the draw and read framebuffer and sets the viewport to cover it.
    void Bind() const;
    /// Goes back to the window's framebuffer (0).
    static void Unbind();

    int width() const { return width_; }
    /// The GL framebuffer object, for blits to and from it.
    unsigned framebuffer() const { return framebuffer_; }
    int height() const { return height_; }

    /// The colour buffer as RGBA8, top row first (width * height * 4 bytes). Binds this target.
    std::vector<uint8_t> ReadPixels() const;
    /// Same, into `out` (resized), so a caller that reads every frame keeps one buffer.
    void ReadPixels(std::vector<uint8_t>& out) const;
    /// Writes the colour buffer to a PNG file; false and `error` naming the reason on failure.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    RenderTarget(int w, int h) : width_(w), height_(h) {}
    int width_, height_;
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
};

} // namespace platform

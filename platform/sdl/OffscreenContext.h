// OffscreenContext: a hidden SDL window with an OpenGL 3.3 core context, for render tests,
// benchmarks and headless screenshots. Draw into a RenderTarget, never into the window itself:
// the hidden window's default framebuffer may not exist at all (the offscreen video driver).
#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class OffscreenContext {
public:
    /// Initialises SDL video (falling back to the "offscreen" driver when there is no display or the
    /// first driver cannot make a GL context), creates the context and makes it current.
    /// Returns nullptr and sets `error` to one plain sentence when no GL 3.3 core context can be had.
    static std::unique_ptr<OffscreenContext> Create(std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes this context current on the calling thread again (after another context was used).
    void MakeCurrent() const;
    /// SDL's name of the video driver in use ("x11", "wayland", "offscreen").
    const std::string& driver() const { return driver_; }
    /// GL_RENDERER and GL_VERSION, for logs ("llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa").
    const std::string& description() const { return description_; }

private:
    OffscreenContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    std::string driver_;
    std::string description_;
};

} // namespace platform

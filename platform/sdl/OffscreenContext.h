// OffscreenContext: a hidden SDL window with an OpenGL 3.3 core (or GL ES 3.0) context, for render
// tests, benchmarks and headless screenshots. Draw into a RenderTarget, never into the window itself:
// the hidden window's default framebuffer may not exist at all (the offscreen video driver).
#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

/// Which OpenGL a context speaks: desktop 3.3 core (the game), or ES 3.0 (what a phone has).
enum class GlApi { Core33, Es30 };

class OffscreenContext {
public:
    /// Initialises SDL video (falling back to the "offscreen" driver when there is no display or the
    /// first driver cannot make a GL context), creates the context and makes it current.
    /// Returns nullptr and sets `error` to one plain sentence when no such context can be had.
    static std::unique_ptr<OffscreenContext> Create(std::string& error, GlApi api = GlApi::Core33);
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

/*
 * Gets a GL context without a visible window by running one attempt with the driver SDL picks and,
 * where that can help, a second one forced onto the offscreen driver. An attempt either leaves SDL
 * video, window and context alive together or takes down all it made. After a success the handles
 * move into the object, whose destructor releases them in reverse order of creation.
 */
#include "platform/sdl/OffscreenContext.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include "platform/sdl/Gl.h"
#include <fmt/format.h>

namespace platform {
namespace {

constexpr const char* kOffscreen = "offscreen";

// A variable that is set but empty counts as no display.
bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

struct Attempt {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string driver;
};

// One try with whatever driver SDL picks now. On failure everything it made is undone and the reason
// is returned; SDL's video subsystem stays uninitialised then.
std::string TryCreate(Attempt& out, GlApi api) {
    // A failure here leaves out.driver as it was, so after a failed first init it is still empty
    // and Create goes on to the offscreen retry.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fmt::format("SDL video init failed: {}", SDL_GetError());
    const char* name = SDL_GetCurrentVideoDriver();
    out.driver = name ? name : "?";
    const bool es = api == GlApi::Es30;
    const char* apiName = es ? "GL ES 3.0" : "GL 3.3 core";
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    out.window = SDL_CreateWindow("meadowrun offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    std::string why;
    if (!out.window) why = fmt::format("no GL window with the '{}' video driver: {}", out.driver, SDL_GetError());
    if (out.window) {
        out.context = SDL_GL_CreateContext(out.window);
        if (!out.context)
            why = fmt::format("no {} context with the '{}' video driver: {}", apiName, out.driver, SDL_GetError());
    }
    // A driver may hand out another version than the one asked for, so the real one is checked.
    // The number is major * 10 + minor: 21 fails against 33 and is reported as 2.1.
    if (out.context && gl::Version() < (es ? 30 : 33))
        why = fmt::format("the '{}' video driver gave version {}.{}, {} is needed", out.driver,
                          gl::Version() / 10, gl::Version() % 10, apiName);
    if (why.empty()) return why;
    if (out.context) SDL_GL_DeleteContext(out.context);
    if (out.window) SDL_DestroyWindow(out.window);
    out = Attempt{nullptr, nullptr, out.driver}; // the driver's name says whether a retry can help
    // Balances the init above. SDL counts inits, so video stays up if other code had already
    // started it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return why;
}

} // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error, GlApi api) {
    // Without a display the usual drivers cannot start and "dummy" has no GL; the offscreen driver
    // renders through EGL with no server at all. An explicit SDL_VIDEODRIVER from the user still wins.
    if (!HaveDisplay() && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, kOffscreen);

    Attempt a;
    std::string why = TryCreate(a, api);
    // If video is still initialised here, someone else holds it and the driver cannot change, so a
    // second attempt would gain nothing.
    if (!why.empty() && a.driver != kOffscreen && !SDL_WasInit(SDL_INIT_VIDEO)) {
        // Override priority outranks the SDL_VIDEODRIVER environment variable, which a plain
        // SDL_SetHint does not.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreen, SDL_HINT_OVERRIDE);
        const std::string second = TryCreate(a, api);
        why = second.empty() ? second : fmt::format("{}; then {}", why, second);
    }
    if (!why.empty()) {
        error = fmt::format("cannot create an offscreen {} context ({}). Install Mesa's software renderer "
                            "(libgl1-mesa-dri, libegl-mesa0) or run with a display.",
                            api == GlApi::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3", why);
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
    ctx->window_ = a.window;
    ctx->context_ = a.context;
    ctx->driver_ = a.driver;
    // The strings can be read because creating the context also made it current; a null result is
    // shown as "?".
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ctx->description_ = fmt::format("{} / {}", renderer ? renderer : "?", version ? version : "?");
    return ctx;
}

OffscreenContext::~OffscreenContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // Pairs with the SDL_InitSubSystem of the successful TryCreate, and comes last because the
    // window and context depend on video.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenContext::MakeCurrent() const { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

} // namespace platform

#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include "platform/sdl/Gl.h"
#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "platform/sdl/GlSurface.h"

namespace platform {
namespace {
constexpr float kCanvasW = eng::Canvas::kWidth, kCanvasH = eng::Canvas::kHeight;

bool OnCanvas(eng::Vec2 p) { return p.x >= 0.0f && p.x <= kCanvasW && p.y >= 0.0f && p.y <= kCanvasH; }
eng::Vec2 ClampToCanvas(eng::Vec2 p) { return {std::clamp(p.x, 0.0f, kCanvasW), std::clamp(p.y, 0.0f, kCanvasH)}; }
} // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::ShowsWindows(std::string_view driver, std::string_view asked) {
    if (!asked.empty()) return true;
    // SDL's own fallbacks: "evdev" is its dummy driver that only reads input devices.
    return !driver.empty() && driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

bool SdlWindow::Open(int width, int height, std::string* error) {
    if (window_) return true;
    const auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        Close();
        return false;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video");
        ownsVideo_ = true;
    }
    // With no display SDL quietly settles for a driver that shows nothing, and the game would play
    // unseen until killed. Only a driver asked for by name may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!ShowsWindows(driver ? driver : "", asked ? asked : "")) {
        if (error)
            *error = fmt::format("there is no display (SDL could only pick its \"{}\" video driver, which shows no window)",
                                 driver ? driver : "none");
        Close();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A browser offers WebGL2, which SDL asks for as GL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // A window taller than the screen would open partly off it, out of reach of the player.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = std::max(width, 1), h = std::max(height, 1);
    SDL_Rect usable{};
#ifndef __EMSCRIPTEN__ // in a page the canvas takes the size its style gives it, whatever is asked here
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const eng::Rect r = FitWindow({static_cast<float>(w), static_cast<float>(h)},
                                      {static_cast<float>(usable.x), static_cast<float>(usable.y),
                                       static_cast<float>(usable.w), static_cast<float>(usable.h)});
        x = static_cast<int>(r.x);
        y = static_cast<int>(r.y);
        w = static_cast<int>(r.w);
        h = static_cast<int>(r.h);
    }
#endif
    window_ = SDL_CreateWindow("Meadow Run", x, y, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("window");
    context_ = SDL_GL_CreateContext(window_);
    #ifdef __EMSCRIPTEN__
    if (!context_) return fail("WebGL2 context");
#else
    if (!context_) return fail("OpenGL 3.3 core context");
#endif
    if (SDL_GL_MakeCurrent(window_, context_) != 0) return fail("OpenGL context");
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    quit_ = false;
    focused_ = true;
    ReadDrawableSize();
    eng::Log::Infof("Window: {}x{}, {}, vsync {}, {} Hz", w, h, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    vsync_ ? "on" : "off", RefreshRate());
    return true;
}

eng::Rect SdlWindow::FitWindow(eng::Vec2 preferred, eng::Rect usable) {
    const float roomH = usable.h - kTitleBarAllowance;
    const float scale = std::min({1.0f, roomH / preferred.y, usable.w / preferred.x});
    const float w = std::max(1.0f, std::round(preferred.x * scale));
    const float h = std::max(1.0f, std::round(preferred.y * scale));
    // Centred together with its title bar, which sits above the window's top.
    const float x = usable.x + std::max(0.0f, std::floor((usable.w - w) * 0.5f));
    const float spare = usable.h - h - kTitleBarAllowance;
    const float y = spare >= 0.0f ? usable.y + std::floor(spare * 0.5f) + kTitleBarAllowance
                                  : usable.y + std::max(0.0f, usable.h - h);
    return {x, y, w, h};
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void SdlWindow::ReadDrawableSize() {
    if (!window_) {
        drawable_ = {0.0f, 0.0f};
        return;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    drawable_ = {static_cast<float>(w), static_cast<float>(h)};
    // SDL's figure is what it asked for; the surface says what happened (a fullscreen switch with no
    // window manager to carry it out leaves the window as it was).
    if (const auto real = CurrentGlSurfaceSize()) drawable_ = *real;
}

void SdlWindow::Close() {
    if (lastFrameFence_ && context_) glDeleteSync(static_cast<GLsync>(lastFrameFence_));
    lastFrameFence_ = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ownsVideo_ = false;
}

eng::Rect SdlWindow::LetterboxRect(eng::Vec2 d) {
    if (!(d.x >= 1.0f) || !(d.y >= 1.0f)) return {};
    const float aspect = kCanvasW / kCanvasH;
    if (d.x / d.y > aspect) { // wider than the canvas: bars left and right
        const float w = std::max(1.0f, std::round(d.y * aspect));
        return {std::floor((d.x - w) * 0.5f), 0.0f, w, d.y};
    }
    const float h = std::max(1.0f, std::round(d.x / aspect));
    return {0.0f, std::floor((d.y - h) * 0.5f), d.x, h};
}

eng::Vec2 SdlWindow::DrawableToCanvas(eng::Vec2 p, eng::Vec2 drawable) {
    const eng::Rect r = LetterboxRect(drawable);
    if (r.w <= 0.0f || r.h <= 0.0f) return {-1.0f, -1.0f};
    const float gx = p.x, gy = drawable.y - p.y; // GL convention: origin bottom left
    return {(gx - r.x) / r.w * kCanvasW, (gy - r.y) / r.h * kCanvasH};
}

eng::Vec2 SdlWindow::WindowToCanvas(float x, float y) const {
    // Mouse positions are in window coordinates, which differ from pixels on high-DPI screens. The
    // ratio comes from SDL's own two figures, which agree with each other even when both are wrong.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float sx = ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 && dh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    return DrawableToCanvas({x * sx, y * sy}, drawable_);
}

void SdlWindow::PointerDown(eng::Vec2 p) {
    if (pointerDown_ || !OnCanvas(p)) return;
    pointerDown_ = true;
    lastPointer_ = p;
    eng::Input::QueuePointerDown(p);
}

void SdlWindow::PointerMove(eng::Vec2 p) {
    if (!pointerDown_) return;
    lastPointer_ = ClampToCanvas(p);
    eng::Input::QueuePointerMove(lastPointer_);
}

void SdlWindow::PointerUp(eng::Vec2 p) {
    if (!pointerDown_) return;
    pointerDown_ = false;
    lastPointer_ = ClampToCanvas(p);
    eng::Input::QueuePointerUp(lastPointer_);
}

void SdlWindow::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // A release that happens while another window has focus never reaches us: end the press here.
    if (!focused) {
        PointerUp(lastPointer_);
        fingerActive_ = false;
    }
    if (onFocus_) onFocus_(focused);
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        eng::Log::Warningf("Window: fullscreen switch failed: {}", SDL_GetError());
    ReadDrawableSize();
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: ReadDrawableSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: SetFocused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
            if (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) SetFocused(true);
            break;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: SetFocused(false); break;
    case SDL_APP_DIDENTERFOREGROUND: SetFocused(true); break;
    // Touches also arrive as synthesised mouse events (which == SDL_TOUCH_MOUSEID): those are skipped
    // so a tap is not seen twice.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            PointerDown(WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !fingerActive_)
            PointerUp(WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerActive_)
            PointerMove(WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const float notches = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        if (notches != 0.0f)
            eng::Input::QueueWheel(notches, WindowToCanvas(static_cast<float>(x), static_cast<float>(y)));
        break;
    }
    case SDL_FINGERDOWN: {
        if (fingerActive_ || pointerDown_) break; // only the first finger is the pointer
        fingerActive_ = true;
        fingerId_ = e.tfinger.fingerId;
        const eng::Vec2 d = DrawableSize();
        PointerDown(DrawableToCanvas({e.tfinger.x * d.x, e.tfinger.y * d.y}, d));
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!fingerActive_ || e.tfinger.fingerId != fingerId_) break;
        const eng::Vec2 d = DrawableSize();
        const eng::Vec2 p = DrawableToCanvas({e.tfinger.x * d.x, e.tfinger.y * d.y}, d);
        if (e.type == SDL_FINGERMOTION) {
            PointerMove(p);
        } else {
            fingerActive_ = false;
            PointerUp(p);
        }
        break;
    }
    case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
        case SDLK_UP: eng::Input::QueueKeyDown(eng::Key::Up); break;
        case SDLK_DOWN: eng::Input::QueueKeyDown(eng::Key::Down); break;
        case SDLK_LEFT: eng::Input::QueueKeyDown(eng::Key::Left); break;
        case SDLK_RIGHT: eng::Input::QueueKeyDown(eng::Key::Right); break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: eng::Input::QueueKeyDown(eng::Key::Back); break;
        case SDLK_p: eng::Input::QueueKeyDown(eng::Key::Pause); break;
        case SDLK_SPACE: eng::Input::QueueKeyDown(eng::Key::Space); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: eng::Input::QueueKeyDown(eng::Key::Enter); break;
        case SDLK_F12: eng::Input::QueueKeyDown(eng::Key::Screenshot); break;
        case SDLK_F11:
            ToggleFullscreen();
            eng::Input::QueueKeyDown(eng::Key::Fullscreen);
            break;
        default: break;
        }
        break;
    }
    default: break;
    }
}

bool SdlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !quit_;
}

void SdlWindow::BeginFrame() {
    const eng::Vec2 d = DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(d.x), static_cast<GLsizei>(d.y));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const eng::Rect r = ViewportRect();
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.w), static_cast<GLsizei>(r.h));
}

void SdlWindow::Swap() {
    if (!window_) return;
    const uint64_t before = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(window_);
    lastSwapSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - before) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
#ifndef __EMSCRIPTEN__ // a browser shows and paces frames itself, and WebGL2 lets no client wait on a fence
    // Unbounded, a software driver takes frames faster than it draws them, and every queued frame
    // holds its commands and buffers: gigabytes within seconds. One frame may be in flight while the
    // next is built, no more.
    constexpr GLuint64 kOneSecond = 1'000'000'000;
    GLsync shown = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (auto* before = static_cast<GLsync>(lastFrameFence_)) {
        glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
        glDeleteSync(before);
    }
    lastFrameFence_ = shown;
#endif
}

} // namespace platform

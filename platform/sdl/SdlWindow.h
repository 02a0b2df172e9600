// SdlWindow: the game's window with its OpenGL 3.3 core context, and the event pump that feeds
// the engine's input.
//
// The game view keeps the canvas's portrait aspect (720 x 1280) inside any window size: the view
// is centred with black bars on the other sides (letterbox). The left mouse button and the first
// finger are the primary pointer, converted to canvas pixels (origin bottom left, y up) through
// that view; presses on a bar are ignored. Arrow keys, Escape (back), P (pause), F12 (screenshot)
// and F11 (fullscreen, toggled here too) go to Input as keys.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/ui/Widgets.h"

struct SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;

namespace platform {

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens the window (resizable, titled "Meadow Run") with a GL 3.3 core context made current and
    /// vsync on when the driver allows it. False with `error` when SDL, the window or the context
    /// fails, or when there is no display: SDL fell back to a driver that shows nothing while none
    /// was asked for (SDL_VIDEODRIVER=offscreen is how to draw without a display on purpose).
    bool Open(int width, int height, std::string* error);
    /// Whether windows of the video driver `driver` can be seen, given the driver the user asked
    /// for (`asked`, empty when none): any asked-for driver is taken at its word.
    static bool ShowsWindows(std::string_view driver, std::string_view asked);
    /// Releases the context and the window (also done by the destructor).
    void Close();

    /// Handles every pending event: input to eng::Input, focus to the focus callback, F11 here.
    /// Returns false once the window was asked to close.
    bool PumpEvents();
    /// True once the window was asked to close (close button, SDL_QUIT).
    bool quitRequested() const { return quit_; }

    /// Called with false when the window loses focus or is minimised, with true when it is back.
    void SetFocusCallback(std::function<void(bool focused)> callback) { onFocus_ = std::move(callback); }

    /// Clears the whole default framebuffer to black (the bars) and sets the viewport to the game view.
    void BeginFrame();
    /// The game view in drawable pixels, origin bottom left (what glViewport takes).
    eng::Rect ViewportRect() const { return LetterboxRect(DrawableSize()); }
    /// Size of the default framebuffer in pixels (larger than the window on high-DPI screens).
    eng::Vec2 DrawableSize() const;
    void Swap();
    void ToggleFullscreen();
    bool vsync() const { return vsync_; }

    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }

    /// The largest canvas-shaped rectangle centred in a drawable of `drawable` pixels, whole pixels.
    static eng::Rect LetterboxRect(eng::Vec2 drawable);
    /// A point in drawable pixels (origin top left, y down, as SDL reports) to canvas pixels, or
    /// outside 0..720 x 0..1280 when it lies on a bar.
    static eng::Vec2 DrawableToCanvas(eng::Vec2 drawablePoint, eng::Vec2 drawable);

private:
    void HandleEvent(const SDL_Event& e);
    void PointerDown(eng::Vec2 canvas);
    void PointerMove(eng::Vec2 canvas);
    void PointerUp(eng::Vec2 canvas);
    void SetFocused(bool focused);
    eng::Vec2 WindowToCanvas(float x, float y) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::function<void(bool)> onFocus_;
    bool quit_ = false;
    bool focused_ = true;
    bool vsync_ = false;
    bool pointerDown_ = false;
    eng::Vec2 lastPointer_{0.0f};
    bool fingerActive_ = false;
    int64_t fingerId_ = 0;
    bool ownsVideo_ = false;
};

} // namespace platform

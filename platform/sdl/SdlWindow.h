// SdlWindow: the game's window with its OpenGL 3.3 core context, and the event pump that feeds
// the engine's input.
//
// The game view keeps the canvas's portrait aspect (720 x 1280) inside any window size: the view
// is centred with black bars on the other sides (letterbox). The left mouse button and the first
// finger are the primary pointer, converted to canvas pixels (origin bottom left, y up) through
// that view; presses on a bar are ignored. Arrow keys, Escape (back), P (pause), F12 (screenshot)
// and F11 (fullscreen, toggled here too) go to Input as keys.
//
// The window opens at the size asked for, or smaller with the same shape when the display's usable
// area is too small for it, and the game view follows the real size of the surface GL draws into
// (see GlSurface.h), re-read after every fullscreen switch and size event. Every swap waits for
// the frame before it to finish, so the driver never queues more than two frames.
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
    /// The page or app showing the window was hidden or shown again (a browser tab): the same as
    /// losing or regaining focus, told at once rather than with the next event pump.
    void SetVisible(bool visible) { SetFocused(visible); }

    /// Clears the whole default framebuffer to black (the bars) and sets the viewport to the game view.
    void BeginFrame();
    /// The game view in drawable pixels, origin bottom left (what glViewport takes).
    eng::Rect ViewportRect() const { return LetterboxRect(DrawableSize()); }
    /// Size of the default framebuffer in pixels (larger than the window on high-DPI screens), as
    /// last read after opening, a fullscreen switch or a size event.
    eng::Vec2 DrawableSize() const { return drawable_; }
    /// Shows the frame, then waits (a second at most) until the frame before it has been drawn.
    void Swap();
    /// How long the last Swap() spent in the swap itself (before its wait for the frame before):
    /// with vsync mostly the wait for the display, without it the copy to the screen.
    double lastSwapSeconds() const { return lastSwapSeconds_; }
    void ToggleFullscreen();
    bool vsync() const { return vsync_; }
    /// Refresh rate of the window's display in frames per second; 60 when the display does not say.
    int RefreshRate() const;

    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }

    /// Room kept above a window for a window manager's title bar, which the usable area includes.
    static constexpr float kTitleBarAllowance = 40.0f;
    /// Where a window of `preferred` size goes in a display's `usable` area (origin top left): the
    /// preferred size when it fits below a title bar, else scaled down keeping its shape; centred.
    static eng::Rect FitWindow(eng::Vec2 preferred, eng::Rect usable);
    /// The largest canvas-shaped rectangle centred in a drawable of `drawable` pixels, whole pixels.
    static eng::Rect LetterboxRect(eng::Vec2 drawable);
    /// A point in drawable pixels (origin top left, y down, as SDL reports) to canvas pixels, or
    /// outside 0..720 x 0..1280 when it lies on a bar.
    static eng::Vec2 DrawableToCanvas(eng::Vec2 drawablePoint, eng::Vec2 drawable);

private:
    void HandleEvent(const SDL_Event& e);
    void ReadDrawableSize();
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
    eng::Vec2 drawable_{0.0f};
    void* lastFrameFence_ = nullptr; // the GLsync of the frame shown last
    double lastSwapSeconds_ = 0.0;
};

} // namespace platform

// Input: the state of the primary pointer and the keys for the current frame.
//
// The platform (SDL window or headless script) queues events at any time; the frame loop applies
// them at the start of the next frame. At most one press and one release of the pointer apply per
// frame, so a press and a release that arrive together are seen in two consecutive frames, as a
// tap should be. Pointer positions are canvas pixels with the origin at the bottom left.
#pragma once
#include <cstdint>

#include "engine/base/Math.h"

namespace eng {

enum class Key : uint8_t { Up, Down, Left, Right, Back, Pause, Screenshot, Fullscreen, Space, Enter, Count };

class Input {
public:
    /// True in the frame the primary pointer went down / up.
    static bool GetMouseButtonDown() { return down_ && !consumed_; }
    static bool GetMouseButtonUp() { return up_ && !consumed_; }
    /// True while the pointer is held.
    static bool GetMouseButton() { return held_; }
    static Vec2 mousePosition() { return position_; }
    /// True in the frame the key went down.
    static bool GetKeyDown(Key k) { return keys_[static_cast<int>(k)]; }
    /// Wheel notches turned this frame, positive away from the player (scroll up), and where the
    /// pointer stood (a mouse need not be pressed to turn its wheel).
    static float wheel() { return wheel_; }
    static Vec2 wheelPosition() { return wheelAt_; }

    // Platform side.
    static void QueuePointerDown(Vec2 canvasPos);
    static void QueuePointerUp(Vec2 canvasPos);
    static void QueuePointerMove(Vec2 canvasPos);
    static void QueueKeyDown(Key k);
    static void QueueWheel(float notches, Vec2 canvasPos);

    /// Frame loop: applies queued events for this frame.
    static void BeginFrame();
    /// UI routing: the press/release of this frame was taken by a widget, the game does not see it.
    static void ConsumePointer() { consumed_ = true; }
    static bool PointerConsumed() { return consumed_; }
    /// An overlay that owns the keys (a full-screen ad) took this frame's keys: nothing after it
    /// sees them.
    static void ConsumeKeys();
    static void Reset();

private:
    static inline bool down_ = false, up_ = false, held_ = false, consumed_ = false;
    static inline Vec2 position_{0.0f};
    static inline float wheel_ = 0.0f;
    static inline Vec2 wheelAt_{0.0f};
    static inline bool keys_[static_cast<int>(Key::Count)] = {};
};

} // namespace eng

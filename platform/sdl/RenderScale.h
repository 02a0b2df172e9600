// RenderScale: how large the 3D pass is drawn, as a share of the game view's width and height
// (the UI is always drawn at the view's full size), and the controller that picks that share from
// measured frame times.
//
// Software GL's frame grows with its pixels (about 23 ms per million on one llvmpipe thread, plus
// a few milliseconds that do not), so drawing the 3D at 0.75 of each side costs a little over half
// its pixels. The controller steps between a few fixed scales rather than gliding, so the picture
// changes sharpness seldom and visibly on purpose, never in a shimmer; and it holds a scale it
// had to leave soon after stepping up to it for longer each time, so a load near a threshold never
// makes it swing.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A fixed scale, or the dynamic mode.
struct RenderScaleChoice {
    bool dynamic = false;
    float scale = 1.0f; ///< the fixed scale; the dynamic mode's starting one
    bool operator==(const RenderScaleChoice&) const = default;
};

/// "auto" (dynamic, from 1.0) or a number from 0.5 to 1.0; nullopt and `error` for anything else.
std::optional<RenderScaleChoice> ParseRenderScale(std::string_view text, std::string* error = nullptr);

class RenderScaleController {
public:
    /// The scales it steps between, largest first.
    static constexpr std::array<float, 5> kLevels{1.0f, 0.875f, 0.75f, 0.625f, 0.5f};
    /// Frames averaged before a decision (half a second at 60 fps).
    static constexpr int kWindowFrames = 30;
    /// A window whose mean frame is above this share of the budget steps down.
    static constexpr double kDownShare = 0.92;
    /// Stepping up needs the next scale's predicted frame below this share of the budget ...
    static constexpr double kUpShare = 0.85;
    /// ... the prediction taking this share of the frame as fixed and the rest as growing with the
    /// pixels (one llvmpipe thread at 540 x 960: 3.6 of 17.9 ms do not grow). Taking all of it as
    /// growing kept 0.75 where 0.875 fits; a load it misjudges the other way is caught by the hold.
    static constexpr double kFixedShare = 0.2;
    /// ... in this many windows in a row (two seconds).
    static constexpr int kUpWindows = 4;
    /// A scale left downwards within this many windows of stepping up to it is held off for
    /// kHoldWindows, doubled at each such return, up to kMaxHoldWindows.
    static constexpr int kProbationWindows = 8;
    static constexpr int kHoldWindows = 20;      // ten seconds
    static constexpr int kMaxHoldWindows = 320;  // about two and a half minutes

    /// `budgetMs`: the frame time to stay under (16.7 ms for 60 fps).
    explicit RenderScaleController(double budgetMs = 1000.0 / 60.0, float start = 1.0f);

    /// One frame's measured busy time (what it cost, not the wait for the display). Returns the
    /// scale for the next frame.
    float AddFrame(double milliseconds);
    /// The same where a frame's cost cannot be seen but its pace can: a browser draws in a process
    /// of its own, and tells only the time from one display frame to the next (its animation
    /// frames). A frame more than kLateShare of the budget after the last missed a display frame;
    /// a window with more than kLateFrames of them steps down. Fitting shows no headroom, so
    /// kUpWindows windows in a row without one try the next scale up, and the hold keeps a scale
    /// that did not hold from being tried again soon. The page cannot learn its display's rate,
    /// and a slow start would teach it a wrong one, so the budget is the rate: a screen slower
    /// than it (a phone saving power at 30 Hz) is taken as missing frames and draws the smallest.
    float AddPacedFrame(double intervalMs);
    static constexpr double kLateShare = 1.5;
    static constexpr int kLateFrames = 3;
    float scale() const { return kLevels[static_cast<size_t>(level_)]; }
    /// Steps taken so far, up and down.
    int changes() const { return changes_; }

private:
    /// A window of frames has ended: down a level when it ran `late`, up one after kUpWindows windows
    /// in a row with `roomToGrow` (unless that level is held); returns the scale.
    float EndWindow(bool late, bool roomToGrow);
    void Step(int to);

    double budget_;
    int late_ = 0;          // late frames in the window
    int level_ = 0;
    int frames_ = 0;
    double sum_ = 0.0;
    int settle_ = 0;   // windows still ignored after a step: they straddle it
    int upRun_ = 0;    // windows in a row that allowed a step up
    int windows_ = 0;  // windows decided so far
    int changes_ = 0;
    // When each level was last stepped up to, until when it is held off, and its next hold.
    std::array<int, kLevels.size()> upAt_{}, heldUntil_{}, nextHold_{};
};

} // namespace platform

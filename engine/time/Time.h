// Time: the frame, fixed-step and scaled clocks, advanced by the frame loop.
//
// Scaled time stops at timeScale 0 (movement, fixed steps, timed calls, routine waits, tweens);
// unscaled time and the frame count always advance. Clocks are kept in double precision inside so
// that an hour of play has no drift; the game reads floats as usual.
#pragma once
#include <cstdint>

namespace eng {

class Time {
public:
    /// Scaled seconds of this frame (of this fixed step inside FixedUpdate).
    static float deltaTime() { return static_cast<float>(delta_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    /// Scaled seconds since start-up.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0 : s; }
    static float fixedDeltaTime() { return static_cast<float>(fixedDelta_); }
    static int64_t frameCount() { return frameCount_; }
    /// The longest frame the loop accepts; longer frames are clamped to it.
    static constexpr double kMaxFrameTime = 1.0 / 3.0;
    /// Slack for comparing clocks with delays: frame times such as 1/60 s (or float ones such as
    /// 0.1 s) never sum exactly to a delay like 0.5 s, and without it a timed call, routine wait or
    /// tween would begin or end a whole frame late.
    static constexpr double kSlack = 1e-5;

    // Frame loop only.
    static void BeginFrame(double unscaledSeconds);
    static void BeginFixedStep() { savedDelta_ = delta_; delta_ = fixedDelta_; }
    static void EndFixedStep() { delta_ = savedDelta_; }
    /// Consumes accumulated scaled time; true while a fixed step is due.
    static bool TakeFixedStep();
    /// Back to the state at process start (tests).
    static void Reset();

private:
    static inline double delta_ = 0.0, unscaledDelta_ = 0.0, time_ = 0.0, unscaledTime_ = 0.0;
    static inline double timeScale_ = 1.0, fixedDelta_ = 0.02, fixedAccumulator_ = 0.0, savedDelta_ = 0.0;
    static inline int64_t frameCount_ = 0;
};

} // namespace eng

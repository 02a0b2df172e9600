#include "engine/time/Time.h"

#include <algorithm>

namespace eng {

void Time::BeginFrame(double unscaledSeconds) {
    unscaledDelta_ = std::clamp(unscaledSeconds, 0.0, kMaxFrameTime);
    delta_ = unscaledDelta_ * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    fixedAccumulator_ += delta_;
    ++frameCount_;
}

bool Time::TakeFixedStep() {
    // A small tolerance keeps 1/60 s frames from drifting a whole step late through rounding.
    if (fixedAccumulator_ + 1e-9 < fixedDelta_) return false;
    fixedAccumulator_ -= fixedDelta_;
    return true;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = time_ = unscaledTime_ = fixedAccumulator_ = savedDelta_ = 0.0;
    timeScale_ = 1.0;
    fixedDelta_ = 0.02;
    frameCount_ = 0;
}

} // namespace eng

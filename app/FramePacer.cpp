#include "app/FramePacer.h"

#include <algorithm>

FramePacer::FramePacer(double framesPerSecond) : period_(1.0 / (framesPerSecond > 0.0 ? framesPerSecond : 60.0)) {}

double FramePacer::WaitAfterFrame(double now) {
    if (!started_) { // the first frame starts the beat
        started_ = true;
        next_ = now;
        return 0.0;
    }
    const double due = next_ + period_; // when the next frame should start
    if (now - due > period_) {          // far behind: a new beat from here
        next_ = now;
        return 0.0;
    }
    next_ = due;
    return std::max(0.0, due - now);
}

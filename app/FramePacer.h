// FramePacer: keeps a played window at its display's rate when nothing else does. Without vsync
// (software GL, some virtual displays) the loop would draw as fast as it can, several cores busy on
// a still screen; with it the swap already waits and the pacer rarely has anything to add.
#pragma once

class FramePacer {
public:
    /// Paces to `framesPerSecond` (taken as 60 when not above 0).
    explicit FramePacer(double framesPerSecond);

    /// After a frame was shown at `now` (seconds on a steady clock): how long to wait before the next
    /// frame starts. Frames keep to a fixed beat, so uneven frames cause no drift; a late frame is
    /// followed at once, and one more than a beat late starts a new beat rather than a burst of
    /// unpaced frames to catch up.
    double WaitAfterFrame(double now);

    double period() const { return period_; }

private:
    double period_;
    double next_ = 0.0;
    bool started_ = false;
};

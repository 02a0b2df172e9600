// The beat of a played window without vsync, driven by a hand-held clock.
#include "app/FramePacer.h"

#include <gtest/gtest.h>

TEST(FramePacer, QuickFramesWaitForTheBeatWithoutDrift) {
    FramePacer pacer(50.0); // a beat of 20 ms
    double now = 0.0;
    for (int frame = 0; frame < 100; ++frame) {
        now += frame % 2 ? 0.004 : 0.011; // uneven frames, all quicker than the beat
        now += pacer.WaitAfterFrame(now);
    }
    // The first frame's end starts the beat; every later one ends its wait a whole beat on.
    EXPECT_NEAR(now, 0.011 + 99 * 0.020, 1e-9);
}

TEST(FramePacer, ALateFrameStartsTheNextAtOnceWithoutABurst) {
    FramePacer pacer(60.0);
    const double p = pacer.period();
    EXPECT_EQ(pacer.WaitAfterFrame(0.0), 0.0);
    EXPECT_EQ(pacer.WaitAfterFrame(1.5 * p), 0.0) << "half a beat late: no wait";
    EXPECT_NEAR(pacer.WaitAfterFrame(1.6 * p), 0.4 * p, 1e-12) << "the beat is kept";
    // Far behind (a stall of half a second): a fresh beat from there, not thirty frames unpaced.
    EXPECT_EQ(pacer.WaitAfterFrame(0.5), 0.0);
    EXPECT_NEAR(pacer.WaitAfterFrame(0.501), p - 0.001, 1e-12);
}

TEST(FramePacer, AnUnknownRateIsSixty) {
    for (const double rate : {0.0, -5.0}) EXPECT_NEAR(FramePacer(rate).period(), 1.0 / 60.0, 1e-12);
}

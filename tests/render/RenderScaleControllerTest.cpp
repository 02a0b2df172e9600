// The dynamic render scale's controller, driven with synthetic frame times: a frame's cost is a
// fixed part plus a part that grows with the pixels (the scale squared), as software GL's does,
// with a little deterministic jitter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/sdl/RenderScale.h"

using platform::RenderScaleController;

namespace {

constexpr double kBudget = 1000.0 / 60.0;
constexpr int kFps = 60;

struct Trace {
    std::vector<float> scales; // the scale of every frame
    int changes = 0;
};

// Plays `seconds` of frames whose cost at scale s is cost(s) ms, plus jitter of +-`jitter` ms.
Trace Play(RenderScaleController& c, double seconds, const std::function<double(float)>& cost, double jitter = 0.3) {
    Trace t;
    uint32_t noise = 12345;
    const int frames = static_cast<int>(seconds * kFps);
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double wobble = (static_cast<double>(noise >> 8) / double(1u << 24) * 2.0 - 1.0) * jitter;
        const float before = c.scale();
        t.scales.push_back(before);
        if (c.AddFrame(cost(before) + wobble) != before) ++t.changes;
    }
    return t;
}

std::function<double(float)> Pixels(double fixedMs, double fullMs) {
    return [=](float s) { return fixedMs + fullMs * static_cast<double>(s) * static_cast<double>(s); };
}

} // namespace

TEST(RenderScaleController, SettlesOnTheLargestScaleThatFitsAndStaysThere) {
    struct Case {
        const char* name;
        float start;
        double fixedMs, fullMs; // the cost at scale 1 is their sum
        float settles;
    };
    const Case cases[] = {
        {"one llvmpipe thread at 540 x 960 (17.9 ms)", 1.0f, 3.6, 14.3, 0.875f},
        {"a phone's 1080 x 1920 (3.3 times the pixels)", 1.0f, 3.6, 47.2, 0.5f},
        {"twice the pixels", 1.0f, 3.6, 28.6, 0.625f},
        {"headroom from the smallest scale", 0.5f, 2.0, 8.0, 1.0f},
        {"headroom for all but the full size", 0.5f, 3.6, 12.5, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScaleController controller(kBudget, c.start);
        EXPECT_EQ(controller.scale(), c.start);
        Play(controller, 30.0, Pixels(c.fixedMs, c.fullMs));
        EXPECT_EQ(controller.scale(), c.settles);
        // Then ten minutes of the same load change nothing.
        const int settled = controller.changes();
        Play(controller, 600.0, Pixels(c.fixedMs, c.fullMs));
        EXPECT_EQ(controller.changes(), settled);
        EXPECT_EQ(controller.scale(), c.settles);
    }
}

TEST(RenderScaleController, StepsDownUnderLoadWithinASecondAndUpOnlyAfterLastingHeadroom) {
    RenderScaleController c(kBudget);
    Play(c, 5.0, Pixels(3.0, 6.0));
    EXPECT_EQ(c.scale(), 1.0f);
    EXPECT_EQ(c.changes(), 0);
    // A heavy scene arrives: one step each decided window until it fits.
    const Trace heavy = Play(c, 1.5, Pixels(3.0, 20.0));
    EXPECT_LT(heavy.scales.back(), 1.0f);
    EXPECT_EQ(heavy.scales[static_cast<size_t>(RenderScaleController::kWindowFrames)], 0.875f) << "down after one window";
    Play(c, 10.0, Pixels(3.0, 20.0));
    EXPECT_EQ(c.scale(), 0.75f); // 3 + 20 * 0.5625 = 14.3 ms
    // It goes away again: half a second of headroom is not enough, two seconds are.
    const Trace light = Play(c, 1.0, Pixels(3.0, 6.0));
    EXPECT_EQ(light.scales.back(), 0.75f);
    Play(c, 10.0, Pixels(3.0, 6.0));
    EXPECT_EQ(c.scale(), 1.0f);
}

TEST(RenderScaleController, ALoadNearAThresholdNeverMakesItSwing) {
    // At full size the mean frame wobbles around the step-down threshold: it steps down once, and
    // from 0.875 the way back up is predicted too dear, so it stays.
    {
        RenderScaleController c(kBudget);
        const double atThreshold = kBudget * RenderScaleController::kDownShare;
        Play(c, 600.0, [&](float s) { return s == 1.0f ? atThreshold : atThreshold * s * s; }, 1.5);
        EXPECT_LE(c.changes(), 1);
    }
    // A load the pixel model misjudges: 0.875 is cheap enough to predict that 1 fits, and 1 is
    // over the budget. Every return to 1 is held off twice as long as the one before (up to a cap),
    // so in ten minutes it tries a handful of times, ever more rarely, where a controller without
    // the hold would swing every few seconds, some hundred times.
    {
        RenderScaleController c(kBudget);
        const Trace t = Play(c, 600.0, [](float s) { return s >= 1.0f ? 16.0 : 10.0; });
        std::vector<int> ups;
        for (size_t i = 1; i < t.scales.size(); ++i)
            if (t.scales[i] > t.scales[i - 1]) ups.push_back(static_cast<int>(i));
        EXPECT_LE(t.changes, 16);
        ASSERT_GE(ups.size(), 4u);
        for (size_t i = 2; i < ups.size(); ++i) EXPECT_GE(ups[i] - ups[i - 1], ups[i - 1] - ups[i - 2]) << i;
        EXPECT_GE(ups[3] - ups[2], 2 * (ups[2] - ups[1]) - kFps) << "the holds double";
        EXPECT_GT(ups[1] - ups[0], 10 * kFps) << "the first return waits at least ten seconds";
    }
}

TEST(RenderScaleChoice, ParsesAutoAndScalesFromHalfToOne) {
    EXPECT_EQ(platform::ParseRenderScale("auto"), (platform::RenderScaleChoice{true, 1.0f}));
    EXPECT_EQ(platform::ParseRenderScale("0.75"), (platform::RenderScaleChoice{false, 0.75f}));
    EXPECT_EQ(platform::ParseRenderScale("1"), (platform::RenderScaleChoice{false, 1.0f}));
    EXPECT_EQ(platform::ParseRenderScale("0.5"), (platform::RenderScaleChoice{false, 0.5f}));
    for (const char* bad : {"", "0.49", "1.01", "nan", "inf", " 0.8", "+0.8", "0x0.8", "0.8x", "Auto", "-1"}) {
        std::string error;
        EXPECT_FALSE(platform::ParseRenderScale(bad, &error)) << bad;
        EXPECT_NE(error.find("auto or a number from 0.5 to 1"), std::string::npos) << error;
    }
}

namespace {

// A browser's view of `seconds` of frames: each frame costs cost(scale) ms and is shown at the
// display's next frame (a period of `periodMs`), so all the page sees is whole periods between
// frames; every `hitchEvery` frames one comes `hitchMs` late (a collection, a tab coming back).
// Returns the scale of every frame.
std::vector<float> PlayPaced(RenderScaleController& c, double seconds, double periodMs,
                             const std::function<double(float)>& cost, int hitchEvery = 0, double hitchMs = 0.0) {
    std::vector<float> scales;
    for (double t = 0.0; t < seconds * 1000.0;) {
        const float s = c.scale();
        scales.push_back(s);
        double interval = std::max(1.0, std::ceil(cost(s) / periodMs - 1e-9)) * periodMs;
        if (hitchEvery > 0 && scales.size() % static_cast<size_t>(hitchEvery) == 0) interval += hitchMs;
        c.AddPacedFrame(interval);
        t += interval;
    }
    return scales;
}

} // namespace

TEST(RenderScaleController, PacedByTheDisplaysFramesSettlesOnTheLargestScaleThatKeepsSixtyFps) {
    struct Case {
        const char* name;
        double periodMs, fixedMs, fullMs;
        int hitchEvery;
        float settles;
        int maxChanges; // in the ten minutes
    };
    const Case cases[] = {
        {"a light scene at 60 Hz", 1000.0 / 60, 3.0, 7.0, 0, 1.0f, 0},
        {"a collection every two seconds", 1000.0 / 60, 3.0, 7.0, 120, 1.0f, 0},
        {"a 30 Hz screen is taken as missing frames", 1000.0 / 30, 3.0, 7.0, 0, 0.5f, 4},
        {"a 120 Hz screen at 60 fps", 1000.0 / 120, 3.0, 9.0, 0, 1.0f, 0},
        {"a dense phone screen: 0.75 fits", 1000.0 / 60, 3.0, 20.0, 0, 0.75f, 16},
        {"far too many pixels: the smallest", 1000.0 / 60, 3.0, 60.0, 0, 0.5f, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RenderScaleController c(kBudget);
        const std::vector<float> s = PlayPaced(c, 600.0, k.periodMs, Pixels(k.fixedMs, k.fullMs), k.hitchEvery, 200.0);
        // The last minute's most frames are at the settled scale (a try one step up shows briefly).
        const size_t tail = s.size() - s.size() / 10;
        const auto at = std::count(s.begin() + static_cast<std::ptrdiff_t>(tail), s.end(), k.settles);
        EXPECT_GT(at, static_cast<std::ptrdiff_t>((s.size() - tail) * 9 / 10));
        EXPECT_LE(c.changes(), k.maxChanges);
    }
}

TEST(RenderScaleController, PacedStepsDownOnceFramesAreMissedAndBackUpWhenTheyAreNot) {
    RenderScaleController c(kBudget);
    const double period = 1000.0 / 60;
    PlayPaced(c, 5.0, period, Pixels(3.0, 7.0));
    EXPECT_EQ(c.scale(), 1.0f);
    const std::vector<float> heavy = PlayPaced(c, 10.0, period, Pixels(3.0, 20.0));
    EXPECT_EQ(heavy[static_cast<size_t>(RenderScaleController::kWindowFrames)], 0.875f) << "down after one window";
    EXPECT_EQ(c.scale(), 0.75f);
    PlayPaced(c, 10.0, period, Pixels(3.0, 7.0));
    EXPECT_EQ(c.scale(), 1.0f);
}

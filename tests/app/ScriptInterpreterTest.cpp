// How many frames a wait costs: the plain cases keep their counts, and no pair of numbers, however
// extreme, overflows the conversion or asks for more frames than one command may run.
#include "app/ScriptInterpreter.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ScriptInterpreterFrames, WaitsBecomeWholeFramesWithoutOverflow) {
    constexpr double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    constexpr int64_t most = ScriptInterpreter::kMaxFrames;
    struct Case {
        double seconds, frameSeconds;
        int64_t frames;
    };
    const Case cases[] = {
        {1.0, 1.0 / 60.0, 60},     {0.1, 1.0 / 60.0, 6},   {0.25, 0.1, 3},        {0.0, 1.0 / 60.0, 0},
        {86400.0, 1e-4, 864000000}, {86400.0, 1e-12, most}, {1.0, 1e-300, most},   {1e300, 1e-300, most},
        {inf, 1.0 / 60.0, most},   {1.0, 0.0, 0},          {1.0, -1.0, 0},        {-1.0, 1.0 / 60.0, 0},
        {nan, 1.0 / 60.0, 0},      {1.0, nan, 0},          {inf, inf, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptInterpreter::FramesFor(c.seconds, c.frameSeconds), c.frames)
            << c.seconds << " s at " << c.frameSeconds << " s a frame";
}

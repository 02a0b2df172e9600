/*
 * Tests how a pointer's press and release become a swipe direction, first as a plain function of
 * two points and then through a loaded run. Classify turns the vector between the points into a
 * direction, or into nothing for short moves and for a band of downward angles. The run tests
 * queue pointer events and read the runner's lane, which shows when a press or release is acted
 * on.
 */
#include "game/core/SwipeControl.h"

#include <cmath>

#include "game/core/PlayerScript.h"
#include "tests/game/GameFixture.h"

using eng::Vec2;

namespace {
struct Case {
    const char* name;
    Vec2 delta;
    std::optional<SwipeDirection> expected;
};

// Builds a swipe from an angle measured from straight left, with y growing upward. Polar(44, 100,
// true) gives about (-72, 69), which is still more sideways than up.
Vec2 Polar(float degreesFromLeft, float length, bool upward) {
    const float a = degreesFromLeft * eng::kDeg2Rad;
    return {-std::cos(a) * length, (upward ? 1.0f : -1.0f) * std::sin(a) * length};
}
} // namespace

TEST(SwipeClassify, SectorsAndDeadBand) {
    const Case cases[] = {
        {"19 px is a tap", {0, 19}, std::nullopt},
        {"20 px up is a jump", {0, 20}, SwipeDirection::Up},
        {"straight up", {0, 120}, SwipeDirection::Up},
        {"straight down", {0, -120}, SwipeDirection::Down},
        {"straight left, level", {-120, 0}, SwipeDirection::Left},
        {"straight right, level", {120, 0}, SwipeDirection::Right},
        {"up 44 deg from left", Polar(44, 100, true), SwipeDirection::Left},
        {"up 46 deg from left", Polar(46, 100, true), SwipeDirection::Up},
        {"up 134 deg", Polar(134, 100, true), SwipeDirection::Up},
        {"up 136 deg", Polar(136, 100, true), SwipeDirection::Right},
        {"down 44 deg", Polar(44, 100, false), SwipeDirection::Left},
        {"down 50 deg is dead band", Polar(50, 100, false), std::nullopt},
        {"down 67 deg is dead band", Polar(67, 100, false), std::nullopt},
        {"down 68 deg rolls", Polar(68, 100, false), SwipeDirection::Down},
        {"down 120 deg rolls (mirror of the dead band)", Polar(120, 100, false), SwipeDirection::Down},
        {"down 136 deg", Polar(136, 100, false), SwipeDirection::Right},
    };
    eng::Log::SetEcho(false);
    // The swipes start away from the origin, so a result that depended on the position and not on
    // the difference would fail.
    for (const auto& c : cases) EXPECT_EQ(SwipeControl::Classify({360, 640}, Vec2(360, 640) + c.delta), c.expected) << c.name;
}

TEST(SwipeClassify, DeadBandLogsTheAngle) {
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    EXPECT_FALSE(SwipeControl::Classify({0, 0}, Polar(50, 100, false)));
    const auto lines = eng::Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    // stof reads the number at the start of the text, so the logged line has to begin with the
    // angle.
    EXPECT_NEAR(std::stof(lines[0]), 50.0f, 0.01f);
}

class SwipeControlTest : public GameTest {};

TEST_F(SwipeControlTest, FirstTouchStartsTheRunAndIsTheStartOfASwipe) {
    LoadRun();
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Start);
    // One press does two jobs: it starts the run and is kept as the swipe's first point. The
    // release 120 px to the right then moves the runner from lane 1 to 2 without a second press.
    eng::Input::QueuePointerDown({300, 500});
    Frames(1);
    EXPECT_TRUE(Playing());
    eng::Input::QueuePointerUp({420, 500}); // right
    Frames(1);
    EXPECT_EQ(PlayerScript::instance->currentLane, 2);
}

TEST_F(SwipeControlTest, ReleasesOutsideARunDoNothing) {
    LoadRun();
    // The press in state Start starts the run; force the state back to see the release ignored.
    MyGame::gameState = MyGame::GameState::GameOver;
    // In a run this 120 px swipe to the left would lead to lane 0.
    Swipe({360, 640}, {240, 640});
    EXPECT_EQ(PlayerScript::instance->currentLane, 1);
}

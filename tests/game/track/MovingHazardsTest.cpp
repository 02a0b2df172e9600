/*
 * Drives the moving props of a track through simulated time and checks where they stand: an
 * oscillator, spinners, a drifter, a swinging hammer and a shuffler that switches one row off. The
 * tests build bare objects in code and set the component's public fields before the first frame,
 * because start steps run in it. They then advance by physics steps, frames or seconds and read
 * transforms, counters and active flags. Setting the time scale to zero checks that a motion holds
 * its place.
 */
#include <cmath>
#include <set>
#include <vector>

#include "engine/FloatingOrigin.h"
#include "engine/render/Render.h"
#include "engine/time/Time.h"
#include "game/track/ActiveRandomLine.h"
#include "game/track/HammerMovement.h"
#include "game/track/RotationScript.h"
#include "game/track/SimpleTranslation.h"
#include "game/track/TranslationScript.h"
#include "game/track/rotate.h"
#include "tests/game/track/PropTestSupport.h"

using eng::GameObject;
using eng::Vec3;

namespace {
// Counts the physics steps the engine really takes.
struct StepCounter : eng::Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class MovingHazardsTest : public PropTest {
protected:
    // Runs exactly `n` physics steps (frames of one fixed step each).
    static void Steps(int n) { Frames(n, eng::Time::fixedDeltaTime()); }

    // The base position is non-zero on all three axes, so an offset from it cannot be mistaken for
    // an absolute placement. The renderer gives the blinking mode something to hide, and the fixed
    // direction makes the first move predictable.
    static TranslationScript& Oscillator(bool blink = false) {
        GameObject& g = GameObject::Create("bee");
        g.transform().SetLocalPosition({2, 3, 7});
        g.AddComponent<eng::MeshRenderer>();
        auto& t = g.AddComponent<TranslationScript>();
        t.translate = true;
        t.randomDirection = false; // starts towards -1
        t.startFromBeginning = blink;
        return t;
    }
};
} // namespace

// At 0.01 a step, an offset of -1 takes 100 steps and the way from -1 to +1 another 200. The
// counter is read a little before and after each turn (steps 99 and 102, then 298 and 304),
// because summed floats may reach the limit a step late.
TEST_F(MovingHazardsTest, OscillatorTurnsAfterAHundredStepsThenEveryTwoHundredAlongItsLine) {
    TranslationScript& t = Oscillator();
    t.angle = 90.0f; // becomes -pi/2: the line runs along -y for a positive offset
    Steps(1);        // start step, and the first physics step
    EXPECT_NEAR(t.radius, -0.01f, 1e-6f) << "speed 3 moves 0.01 a step";
    Steps(98);
    EXPECT_EQ(t.counter, 0);
    Steps(3);
    EXPECT_EQ(t.counter, 1);
    EXPECT_EQ(t.direction, 1);
    const Vec3 p = t.transform().localPosition();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 3.0f + 1.0f, 0.02f) << "a negative offset along -y is up";
    EXPECT_EQ(p.z, 7.0f);
    Steps(196);
    EXPECT_EQ(t.counter, 1);
    Steps(6);
    EXPECT_EQ(t.counter, 2);
    EXPECT_LE(std::fabs(t.radius), 1.0f + 0.01f) << "overshoots by at most one step";
}

TEST_F(MovingHazardsTest, BlinkingOscillatorHidesAtEveryTurnAndShowsOnlyAtEverySixth) {
    TranslationScript& t = Oscillator(true);
    // From -0.05 to 0.05 is 0.1, or ten steps of 0.01; the first turn needs only half of that. 200
    // steps leave ample room for the 13 turns asserted below, which include the two visible ones,
    // 6 and 12.
    t.distance = 0.05f; // a turn every ten steps
    const auto& r = *t.GetComponent<eng::MeshRenderer>();
    std::vector<std::pair<int, bool>> seen; // (turn, visible after it)
    int last = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        // The assignment inside the call updates last and passes on the new turn number, so a turn
        // is recorded once, on the step that made it.
        if (t.counter != last) seen.emplace_back(last = t.counter, r.visible);
    }
    ASSERT_GE(seen.size(), 13u);
    for (const auto& [turn, visible] : seen) EXPECT_EQ(visible, turn % 6 == 0) << "turn " << turn;
}

TEST_F(MovingHazardsTest, OscillatorStillDuringTheFreezeAndWithoutTranslate) {
    TranslationScript& t = Oscillator();
    TranslationScript& idle = Oscillator();
    idle.translate = false;
    Steps(10);
    eng::Time::SetTimeScale(0.0f);
    const float r = t.radius;
    Frames(30);
    EXPECT_EQ(t.radius, r);
    EXPECT_EQ(idle.radius, 0.0f);
    EXPECT_EQ(idle.transform().localPosition(), Vec3(2, 3, 7));
}

TEST_F(MovingHazardsTest, SpinAboutTheFirstChosenAxis) {
    struct Case {
        bool x, y, z, inverse;
        Vec3 expectEuler; // after one second at 90 degrees a second
    };
    const Case cases[] = {
        {true, true, false, false, {90, 0, 0}}, // x wins over y
        {false, true, true, false, {0, 90, 0}},
        {false, false, true, true, {0, 0, -90}},
        {false, false, false, false, {0, 0, 0}},
    };
    std::vector<rotate*> spins;
    for (const Case& c : cases) {
        auto& s = GameObject::Create("pinwheel").AddComponent<rotate>();
        s.xAxis = c.x;
        s.yAxis = c.y;
        s.zAxis = c.z;
        s.inverse = c.inverse;
        s.speed = 90.0f;
        spins.push_back(&s);
    }
    // A frame of zero length runs the start steps without turning anything, so the next 50 frames
    // of 0.02 s add up to one second, or 90 degrees.
    Frames(1, 0.0); // start steps
    Frames(50, 0.02);
    for (size_t i = 0; i < spins.size(); ++i) {
        const eng::Quat want = eng::QuatFromEuler(cases[i].expectEuler);
        // A quaternion and its negation are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::fabs(glm::dot(spins[i]->transform().localRotation(), want)), 1.0f, 1e-4f) << "case " << i;
    }
}

TEST_F(MovingHazardsTest, ZSpinTurnsItsSpeedEveryPhysicsStepAndHoldsInTheFreeze) {
    auto& spin = GameObject::Create("sails").AddComponent<RotationScript>();
    spin.rotate = true;
    spin.speed = 2.0f;
    // Counting on the same object gives the expected angle, 2 degrees times the steps really
    // taken, whatever number of steps the frames produced.
    auto& counter = spin.gameObject().AddComponent<StepCounter>();
    auto roll = [&] { return spin.transform().localEulerAngles().z; };
    Steps(10);
    ASSERT_GT(counter.steps, 5);
    EXPECT_NEAR(roll(), 2.0f * static_cast<float>(counter.steps), 1e-3f);
    EXPECT_NEAR(spin.transform().localEulerAngles().x, 0.0f, 1e-3f);
    const float held = roll();
    eng::Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(roll(), held);
}

TEST_F(MovingHazardsTest, DriftFollowsGameTimeAndRidesTheWorldShift) {
    auto& drift = GameObject::Create("cloud").AddComponent<SimpleTranslation>();
    // The direction is used at its own length, not normalised: x gains 1 * 3 a second and y 0.5 *
    // 3, so after two seconds x is 6 and y is 50 + 3 = 53.
    drift.direction = {1, 0.5f, 0};
    drift.speed = 3.0f;
    drift.transform().SetLocalPosition({0, 50, 5000});
    Frames(1, 0.0);
    Frames(50, 0.02);
    EXPECT_NEAR(drift.transform().position().x, 3.0f, 1e-3f);
    eng::FloatingOrigin::Shift({0, 0, -4096});
    Frames(50, 0.02);
    EXPECT_EQ(drift.transform().position().z, 5000.0f - 4096.0f);
    EXPECT_NEAR(drift.transform().position().x, 6.0f, 1e-3f);
    eng::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(drift.transform().position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(drift.transform().position().y, 53.0f, 1e-3f);
}

TEST_F(MovingHazardsTest, HammerSwingsOutHoldsSwingsBackOnATwoSecondCycleAndTheFreezeHoldsIt) {
    auto& hammer = GameObject::Create("mallet").AddComponent<HammerMovement>();
    hammer.direction = 60.0f;
    auto yaw = [&] { return hammer.transform().localEulerAngles().y; };
    Frames(1); // start: swing out
    Advance(0.4);
    EXPECT_NEAR(yaw(), 60.0f, 0.01f);
    Advance(0.55); // ~0.95 s: still holding
    EXPECT_NEAR(yaw(), 60.0f, 0.01f);
    Advance(0.6); // ~1.55 s: home
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
    Advance(0.8); // ~2.35 s: out again
    EXPECT_NEAR(yaw(), 60.0f, 0.01f);
    Advance(0.75); // ~3.1 s: on its way home
    // The freeze has to catch the hammer in mid-swing, since one at rest would hold its angle even
    // if it ignored the time scale. After the release it is home at about 3.6 s of game time,
    // before the swing due at 4 s.
    const float mid = yaw();
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 59.0f);
    eng::Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(yaw(), mid);
    eng::Time::SetTimeScale(1.0f);
    Advance(0.5);
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
}

TEST_F(MovingHazardsTest, HammerKnocksOutTheItemOfAnyVolumeButTheRunnersPlatformsAndHazards) {
    GameObject& mallet = GameObject::Create("mallet");
    auto& head = mallet.AddComponent<eng::BoxCollider>();
    head.isTrigger = true;
    head.size = Vec3(4.0f);
    mallet.AddComponent<eng::KinematicBody>();
    mallet.AddComponent<HammerMovement>().direction = 0.0f; // never moves, still hits
    struct Case {
        int layer;
        bool knockedOut;
    };
    const Case cases[] = {{0, true}, {5, true}, {10, false}, {11, false}, {12, false}};
    std::vector<GameObject*> items;
    for (const Case& c : cases) {
        GameObject& item = GameObject::Create("item");
        // The volume sits on a child while the check below reads the parent, so a hit must switch
        // off the whole item and not just the part touched. No item is given a position, so all
        // five lie within the mallet's head.
        GameObject& part = GameObject::Create("volume", &item.transform());
        part.layer = c.layer;
        auto& box = part.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        items.push_back(&item);
    }
    Frames(3);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->activeSelf(), !cases[i].knockedOut) << "layer " << cases[i].layer;
    EXPECT_TRUE(mallet.activeSelf());
}

TEST_F(MovingHazardsTest, ShuffleLeavesExactlyOneRowOffAndALoneRowGoesOff) {
    GameObject& platform = GameObject::Create("platform");
    auto& lines = platform.AddComponent<ActiveRandomLine>();
    for (int i = 0; i < 3; ++i) lines.trainsPath.emplace_back(&GameObject::Create("row", &platform.transform()));
    Frames(1);
    EXPECT_EQ(ActiveRandomLine::Instance.Get(), &lines);
    // The pick is random, so 30 rounds are gathered; at even odds a given row is missed by all of
    // them with a chance of (2/3)^30, about 5 in a million.
    std::set<int32_t> chosen;
    for (int round = 0; round < 30; ++round) {
        lines.ActiveRandom();
        int on = 0;
        for (size_t i = 0; i < 3; ++i) {
            on += lines.trainsPath[i]->activeSelf();
            EXPECT_EQ(lines.trainsPath[i]->activeSelf(), static_cast<int32_t>(i) != lines.currentDeactive);
        }
        EXPECT_EQ(on, 2);
        chosen.insert(lines.currentDeactive);
    }
    EXPECT_EQ(chosen.size(), 3u) << "every row is taken away now and then";

    // With a single row there is nothing else to pick, so index 0 goes off. No frame runs before
    // the call, so it must work without a start step.
    auto& lone = GameObject::Create("short platform").AddComponent<ActiveRandomLine>();
    lone.trainsPath = {&GameObject::Create("only row")};
    lone.ActiveRandom();
    EXPECT_EQ(lone.currentDeactive, 0);
    EXPECT_FALSE(lone.trainsPath[0]->activeSelf());
}

#include "game/core/PlayerScript.h"

#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerAnimationController.h"
#include "game/core/PlayerCollisionDetector.h"
#include "game/core/PlayerPowerManager.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/game/GameFixture.h"

using eng::Key;

namespace {
// Counts the trigger entries on the object it is attached to, so a test can assert that nothing
// touched it.
class TriggerCount : public eng::Behaviour {
public:
    int entered = 0;
    void OnTriggerEnter(eng::Collider&) override { ++entered; }
};

class PlayerScriptTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadRun();
        Tap();
        ASSERT_TRUE(Playing());
    }
    static PlayerScript& P() { return *PlayerScript::instance; }
    static eng::Vec3 Pos() { return P().transform().position(); }
    static eng::Animation& Anim() { return *PlayerAnimationController::instance->_animation; }
    // Queues the key and steps one frame, so the press has taken effect on return and that frame
    // counts in later timings. The function shares its name with the enum, but Key::Up still
    // compiles because lookup before :: ignores functions.
    static void Key(eng::Key k) {
        eng::Input::QueueKeyDown(k);
        Frames(1);
    }
};
} // namespace

TEST_F(PlayerScriptTest, RunsAtExactlyFiftyUnitsPerSecondAtAnyFrameRate) {
    for (double dt : {1.0 / 60.0, 1.0 / 30.0, 1.0 / 144.0}) {
        const float z0 = Pos().z;
        // Two seconds come to 120, 60 and 288 frames, so each rate should cover 2 * 50 = 100
        // units.
        const int n = static_cast<int>(std::lround(2.0 / dt));
        Frames(n, dt);
        EXPECT_NEAR(Pos().z - z0, 100.0f, 0.01f) << "dt " << dt;
        EXPECT_FLOAT_EQ(P().speed, 50.0f);
    }
}

TEST_F(PlayerScriptTest, JumpPeaksNearSixPointSevenAndLandsAfterTwoThirdsOfASecond) {
    Frames(10);
    ASSERT_TRUE(P().controller->isGrounded);
    Key(Key::Up);
    float peak = 0.0f;
    int airborne = 0;
    // At least one frame is stepped even if the controller still reports ground after the key
    // press. The cap of 120 frames, 2 s, stops a runner that never lands from hanging the test.
    for (int i = 0; i < 120 && (airborne == 0 || !P().controller->isGrounded); ++i) {
        Frames(1);
        peak = std::max(peak, Pos().y);
        ++airborne;
    }
    // 40^2 / (2 * 120) = 6.67 in continuous time; gravity applied before the move each frame
    // loses a frame's worth of rise at 60 fps (6.33).
    EXPECT_NEAR(peak, 6.67f, 0.4f);
    // Up and down again takes 2 * 40 / 120 = 2/3 s, which is 40 frames. The tolerance allows three
    // frames either way.
    EXPECT_NEAR(airborne / 60.0, 2.0 / 3.0, 0.05);
    EXPECT_EQ(Anim().current(), "run_new"); // the landing went back to running at once
}

TEST_F(PlayerScriptTest, LaneChangesMoveAtThirtyUnitsPerSecondAndStopOnTheLane) {
    Key(Key::Left);
    EXPECT_EQ(P().currentLane, 0);
    Frames(6); // 7 frames since the command: 7/60 s * 30 = 3.5 units
    EXPECT_NEAR(Pos().x, -3.5f, 0.01f);
    // By now 27 frames have passed, enough for 13.5 units, so standing at exactly -8 proves that
    // the move stops on the lane.
    Frames(20);
    EXPECT_FLOAT_EQ(Pos().x, -8.0f);
    const int jumpsBefore = Plays("sfx_jump");
    Key(Key::Left); // already in lane 0: no change, no sound
    EXPECT_EQ(P().currentLane, 0);
    EXPECT_EQ(Plays("sfx_jump"), jumpsBefore);
    Key(Key::Right);
    Key(Key::Right);
    // From lane 0 the first two presses reach lane 2 and this one is ignored. It must not touch
    // previousLane either, which stays 1.
    Key(Key::Right);
    EXPECT_EQ(P().currentLane, 2);
    EXPECT_EQ(P().previousLane, 1);
    Key(Key::Left); // a side hit sends the runner back to the lane it came from
    EXPECT_EQ(P().currentLane, 1);
    EXPECT_EQ(P().previousLane, 2);
}

TEST_F(PlayerScriptTest, JumpInTheAirIsIgnoredButAMushroomBounceIsNot) {
    Frames(5);
    Key(Key::Up);
    Frames(5);
    const float vy = P().moveDirection.y;
    Key(Key::Up);
    // An accepted jump would have put the speed back to 40. It has to keep falling under gravity
    // instead.
    EXPECT_LT(P().moveDirection.y, vy);
    P().MushroomJump();
    EXPECT_FLOAT_EQ(P().moveDirection.y, 40.0f);
    EXPECT_EQ(Plays("sfx_boing"), 1);
}

TEST_F(PlayerScriptTest, RollOnGroundKeepsGravityRollInTheAirFastFalls) {
    Frames(5);
    Key(Key::Down);
    EXPECT_TRUE(P().isRolling);
    EXPECT_FLOAT_EQ(P().gravity, 120.0f);
    Frames(60);
    EXPECT_FALSE(P().isRolling); // ended by the scheduled run call

    Key(Key::Up);
    Frames(8);
    Key(Key::Down);
    // The raised gravity is what makes a roll in the air a fast fall. Landing puts it back to 120,
    // as checked below.
    EXPECT_FLOAT_EQ(P().gravity, 1000.0f);
    float fastest = 0.0f;
    for (int i = 0; i < 30 && !P().controller->isGrounded; ++i) {
        Frames(1);
        fastest = std::min(fastest, P().yPos);
    }
    EXPECT_FLOAT_EQ(fastest, -80.0f); // the fall speed limit
    EXPECT_TRUE(P().controller->isGrounded);
    EXPECT_FLOAT_EQ(P().gravity, 120.0f);
    EXPECT_EQ(Anim().current(), "roll_new_2"); // that landing does not start the run clip at once
}

TEST_F(PlayerScriptTest, DownSwipeIsIgnoredWhileFlyingOrFallingAfterAFlight) {
    // Only the clip is changed and no flight is enabled, so the playing clip alone is enough to
    // refuse the roll.
    Anim().Play("flying_new");
    Key(Key::Down);
    EXPECT_FALSE(P().isRolling);
    Anim().Play("run_new");
    PlayerPowerManager::instance->isJetPackJustTurnedOff = true;
    Key(Key::Down);
    EXPECT_FALSE(P().isRolling);
}

TEST_F(PlayerScriptTest, HeightStaysBetweenZeroAndTheFlightCeiling) {
    // At 150 units/s the ceiling of 30 is reached in 0.2 s. The loop runs for 4 s to cover the
    // descent as well.
    P().JugPicked(); // 150 units/s upward would leave 30 in a fraction of a second
    float maxY = 0.0f, minY = 1e9f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        maxY = std::max(maxY, Pos().y);
        minY = std::min(minY, Pos().y);
    }
    EXPECT_FLOAT_EQ(maxY, 30.0f);
    EXPECT_GE(minY, 0.0f);
}

TEST_F(PlayerScriptTest, ReviveStepMovesFiveAheadAndKeepsTheRunnersOwnSize) {
    Key(Key::Right);
    Frames(30);
    const eng::Vec3 before = Pos();
    const float height = P().controller->height;
    const eng::Vec3 centre = P().controller->center;
    ASSERT_FLOAT_EQ(height, 7.0f) << "the runner as the scene builds her";
    P().positionChange();
    EXPECT_FLOAT_EQ(Pos().z, before.z + 5.0f);
    EXPECT_FLOAT_EQ(Pos().x, before.x);
    EXPECT_EQ(P().currentLane, 2);
    EXPECT_FLOAT_EQ(P().controller->height, height);
    EXPECT_EQ(P().controller->center, centre) << "her feet stay on the ground";

    // What floats well above her head stays out of her reach after the revive.
    eng::GameObject& high = eng::GameObject::Create("high above the lane");
    high.transform().SetLocalPosition(Pos() + eng::Vec3(0, 14, 20));
    auto& box = high.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 2, 2};
    auto& count = high.AddComponent<TriggerCount>();
    Frames(60);
    ASSERT_GT(Pos().z, high.transform().position().z) << "she ran under it";
    EXPECT_EQ(count.entered, 0);
}

// The hit plays the death clip; the revive gets her up into the clip her powers ask for, without
// waiting for a command.
TEST_F(PlayerScriptTest, ReviveGetsHerUpIntoTheClipHerPowersAskFor) {
    struct Row {
        const char* what;
        bool magnet, flight;
        const char* clip;
    };
    const Row rows[] = {
        {"on foot", false, false, "run_new"},
        {"with the magnet", true, false, "magnet_run_new"},
        {"in a flight", false, true, "flying_new"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlayerPowerManager& power = *PlayerPowerManager::instance;
        power.isMagnetEnabled = row.magnet;
        power.isJetpackEnabled = row.flight;
        Anim().Play(row.flight ? "flying_new" : row.magnet ? "magnet_run_new" : "run_new");
        eng::GameObject& stairs = eng::GameObject::Create("stairs");
        stairs.tag = "Stair"; // fatal in every pose
        stairs.transform().SetLocalPosition({0, 0, -500});
        auto& volume = stairs.AddComponent<eng::BoxCollider>();
        volume.isTrigger = true;
        P().GetComponent<PlayerCollisionDetector>()->OnTriggerEnter(volume);
        ASSERT_EQ(eng::Time::timeScale(), 0.0f);
        ASSERT_EQ(Anim().current(), "die_new");
        Frames(10); // the save-me panel is up

        eng::Time::SetTimeScale(1.0f);
        GameManager::instance->rewadedVideoPanel->SetActive(false);
        P().positionChange();
        EXPECT_EQ(Anim().current(), row.clip) << "at once";
        Frames(30);
        EXPECT_EQ(Anim().current(), row.clip) << "and on, with no input";
        eng::Destroy(&stairs);
    }
}

TEST_F(PlayerScriptTest, ReviveStepTouchesNothingBetweenTheOldAndTheNewPlace) {
    Frames(10);
    GameManager::instance->GameIsOver(); // frozen where the hit happened
    Frames(2);
    // Clear of the capsule (radius 1.5) both where it stands and where the revive puts it.
    const eng::Vec3 at = Pos();
    eng::GameObject& between = eng::GameObject::Create("between");
    // The box is 0.4 deep and so spans 2.3 to 2.7 ahead. The capsule reaches 1.5 ahead before the
    // step and begins at 3.5 after it, so only a sweep through the gap could touch the box.
    between.transform().SetLocalPosition(at + eng::Vec3(0, 1, 2.5f));
    auto& box = between.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 2, 0.4f};
    auto& count = between.AddComponent<TriggerCount>();
    Frames(2);

    eng::Time::SetTimeScale(1.0f);
    GameManager::instance->rewadedVideoPanel->SetActive(false);
    P().positionChange();
    Frames(30);
    EXPECT_EQ(count.entered, 0);
    // Shows that the runner really went on past the revive point, so a count of 0 does not come
    // from standing still.
    EXPECT_GT(Pos().z, at.z + 5.0f);
}

TEST_F(PlayerScriptTest, FlightStartedInTheAirKeepsItsVerticalSpeedUntilGround) {
    Key(Key::Up);
    Frames(3);
    // The flight state is set field by field, so this tests the movement code without
    // EnableJetPack. Gravity would take 2 units/s per frame, 10 over the five frames, if it still
    // applied.
    PlayerPowerManager::instance->isJetpackEnabled = true;
    P().isJetPackActive = 1;
    P().speedBoostDueToJetPack = 2.0f;
    const float vy = P().moveDirection.y;
    Frames(5);
    EXPECT_FLOAT_EQ(P().moveDirection.y, vy);
}

// --- Animation controller ---

TEST_F(PlayerScriptTest, RunAnimationPicksMagnetThenFlightThenPlainRunning) {
    PlayerAnimationController& pac = *PlayerAnimationController::instance;
    PlayerPowerManager& power = *PlayerPowerManager::instance;
    power.isMagnetEnabled = true;
    pac.PlayRunAnimation();
    EXPECT_EQ(Anim().current(), "magnet_run_new");
    power.isMagnetEnabled = false;
    power.isJetpackEnabled = true;
    Anim().Play("flying_new");
    pac.PlayRunAnimation();
    // Neither call may replace the flight clip while the flight is on, even the one made when a
    // magnet ends.
    pac.OnMagnetDisable();
    EXPECT_EQ(Anim().current(), "flying_new");
    power.isJetpackEnabled = false;
    pac.PlayRunAnimation();
    EXPECT_EQ(Anim().current(), "run_new");

    P().isRolling = true;
    MyGame::gameState = MyGame::GameState::GameOver;
    Anim().Play("die_new");
    // After game over the call still clears the roll flag, but it must leave the death clip
    // playing.
    pac.PlayRunAnimation();
    EXPECT_FALSE(P().isRolling);
    EXPECT_EQ(Anim().current(), "die_new");
}

TEST_F(PlayerScriptTest, JumpCancelsEarlierRunCallsAndSchedulesItsOwnTwo) {
    PlayerAnimationController& pac = *PlayerAnimationController::instance;
    Key(Key::Left); // on ground: run calls at 0.2 s and 0.5 s, not cancelling anything
    EXPECT_TRUE(pac.IsInvoking(PlayerAnimationController::kPlayRunAnimation));
    Frames(2);
    Key(Key::Up);
    Frames(30); // past both of the lane change's calls: had they survived, the clip would be running
    EXPECT_EQ(Anim().current(), "jump_new");
    EXPECT_TRUE(pac.IsInvoking(PlayerAnimationController::kPlayRunAnimation));
    Frames(45); // past the jump's 1 s call
    EXPECT_FALSE(pac.IsInvoking(PlayerAnimationController::kPlayRunAnimation));
    EXPECT_EQ(Anim().current(), "run_new");
}

// --- Before the first touch ---

namespace {
// Stops before the first touch, so a test decides for itself what begins the run.
class BeforeTheRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadRun();
        ASSERT_EQ(MyGame::gameState, MyGame::GameState::Start);
    }
    static PlayerScript& P() { return *PlayerScript::instance; }
    static void Key(eng::Key k) {
        eng::Input::QueueKeyDown(k);
        Frames(1);
    }
    // Steps the given number of frames and returns the greatest height seen, or 0 if the runner
    // stayed down.
    static float Peak(int frames) {
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            peak = std::max(peak, P().transform().position().y);
        }
        return peak;
    }
};
} // namespace

TEST_F(BeforeTheRunTest, UpSpaceAndEnterStartTheRunAsATouchDoes) {
    for (eng::Key k : {Key::Up, Key::Space, Key::Enter}) {
        SCOPED_TRACE(static_cast<int>(k));
        // The previous key has already started a run, so the scene and the game statics are
        // rebuilt to bring each key to state Start.
        Clean();
        ResetGameStatics();
        RegisterScenes();
        LoadRun();
        Key(k);
        EXPECT_TRUE(Playing());
        EXPECT_FALSE(GamePlayGUI::instance->tapToStart->activeSelf());
        EXPECT_LT(Peak(20), 0.01f); // a start, not a jump
        // Counting the frame of the key press, 21 frames at 50 units/s make about 17 units, so the
        // run is truly moving.
        EXPECT_GT(P().transform().position().z, 10.0f);
    }
}

TEST_F(BeforeTheRunTest, OtherKeysDoNothingAndLeaveNothingForTheFirstTouch) {
    Key(Key::Down);
    Key(Key::Left);
    Frames(5);
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Start);
    EXPECT_FALSE(P().isRolling);
    Tap();
    Frames(30);
    EXPECT_EQ(P().currentLane, 1);
    EXPECT_FLOAT_EQ(P().transform().position().x, 0.0f);
    // A remembered down key would show up here as the fast-fall gravity of 1000.
    EXPECT_FLOAT_EQ(P().gravity, 120.0f);
    Key(Key::Up);
    // One second covers the whole jump of 2/3 s, so the peak is inside the measured frames.
    EXPECT_NEAR(Peak(60), 6.5f, 0.4f); // a full jump, not a fast-fall hop
}

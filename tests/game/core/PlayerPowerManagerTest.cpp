#include "game/core/PlayerPowerManager.h"

#include <functional>

#include "engine/anim/Animation.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerAnimationController.h"
#include "game/core/PlayerScript.h"
#include "game/profile/DataManager.h"
#include "game/profile/_DailyChallengeManager.h"
#include "game/track/PowerUpGenerator.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/game/GameFixture.h"

namespace {
// Durations as the store leaves them; each power gets its own so a mix-up shows.
constexpr float kMagnet = 3.0f, kFlight = 2.0f, kDouble = 4.0f;

class PlayerPowerManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Prefs::SetFloat("MagnetTime", kMagnet);
        eng::Prefs::SetFloat("Booster", kFlight);
        eng::Prefs::SetFloat("DoubleCoins", kDouble);
        LoadRun();
        Tap();
        ASSERT_TRUE(Playing());
        // Only the powers may open the power-up gate here.
        PowerUpGenerator::instance->CancelInvoke(PowerUpGenerator::kGeneratePowerUp);
    }
    static PlayerPowerManager& Power() { return *PlayerPowerManager::instance; }
    static PlayerScript& Runner() { return *PlayerScript::instance; }
    static GamePlayGUI& Hud() { return *GamePlayGUI::instance; }
    static eng::Animation& Model() { return *PlayerAnimationController::instance->_animation; }
    static bool& Gate() { return PowerUpGenerator::instance->isPowerOnScreen; }
    // A pick-up as the runner's trigger dispatch makes it: the bar filled and shown, then the power.
    static void Pick(eng::Ref<eng::Image>& fill, eng::Ref<eng::GameObject>& bar, void (PlayerPowerManager::*enable)()) {
        fill->fillAmount = 1.0f;
        bar->SetActive(true);
        (Power().*enable)();
    }
    static void PickMagnet() { Pick(Hud().FillBarMagnet, Hud().powerUpMagnet, &PlayerPowerManager::EnableMagnet); }
    static void PickWings() { Pick(Hud().FillBarButterfly, Hud().powerUpButterfly, &PlayerPowerManager::EnableJetPack); }
    static void PickBroom() {
        Power().DisableUnicron();
        Power().DisableMagnet();
        Pick(Hud().FillBarButterfly, Hud().powerUpButterfly, &PlayerPowerManager::EnableBoomStick);
    }
    static void PickUnicorn() {
        Power().DisableMagnet();
        Runner().inCart = true;
        Pick(Hud().FillBarButterfly, Hud().powerUpButterfly, &PlayerPowerManager::EnableUnicorn);
    }
    static void PickDouble() { Pick(Hud().FillBar2X, Hud().powerUp2X, &PlayerPowerManager::Enable_Multiplier); }
    static bool Riding() { return Runner().unicorn->activeSelf(); }

    // One row per power: how to pick it, how to tell that it is on, how long it lasts, and whether
    // its end clears isPowerOnScreen.
    struct PowerCase {
        const char* name;
        std::function<void()> pick;
        std::function<bool()> on;
        float duration;
        bool opensGate;
    };
    static std::vector<PowerCase> Cases() {
        return {
            {"magnet", PickMagnet, [] { return Power().isMagnetEnabled; }, kMagnet, true},
            {"wings", PickWings, [] { return Power().isJetpackEnabled; }, kFlight, true},
            {"broom", PickBroom, [] { return Power().isJetpackEnabled; }, kFlight, true},
            {"unicorn", PickUnicorn, Riding, kFlight, true},
            {"2x", PickDouble, [] { return Power().isScoreMultiplierEnabled; }, kDouble, false},
        };
    }
};
} // namespace

TEST_F(PlayerPowerManagerTest, EachPowerLastsItsBoughtDurationAndTheFreezeHoldsItsClock) {
    for (const PowerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        c.pick();
        // Set after the pick, so a false value at the end of the case shows that the gate was
        // cleared while the power ran out.
        Gate() = true;
        // For the magnet this is 2.5 s of its 3.0. The frozen 10 s must add nothing, so 0.4 s more
        // makes 2.9 and it is still on, and another 0.2 makes 3.1 and it is off.
        Advance(c.duration - 0.5);
        ASSERT_TRUE(c.on());
        // The save-me panel: time stands still for as long as the player looks at it.
        eng::Time::SetTimeScale(0.0f);
        Advance(10.0);
        EXPECT_TRUE(c.on());
        eng::Time::SetTimeScale(1.0f);
        Advance(0.4);
        EXPECT_TRUE(c.on());
        Advance(0.2);
        EXPECT_FALSE(c.on());
        // Only the 2x coins leave the next power-up's placement to the gate's own timer.
        EXPECT_EQ(Gate(), !c.opensGate);
        Advance(2.0); // any landing over
    }
}

TEST_F(PlayerPowerManagerTest, BarsDrainInStepWithTheirPowerAndStopDuringTheFreeze) {
    PickMagnet();
    PickDouble();
    // Half the magnet's time, 1.5 s, leaves its bar at 0.5. The 2x bar runs on its own 4 s and has
    // lost 1.5 / 4, so it stands at 0.625.
    Advance(kMagnet / 2);
    EXPECT_NEAR(Hud().FillBarMagnet->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(Hud().FillBar2X->fillAmount, 1.0f - kMagnet / 2 / kDouble, 0.02f);
    EXPECT_TRUE(Hud().Power_2x->activeSelf());
    const float frozenAt = Hud().FillBarMagnet->fillAmount;
    eng::Time::SetTimeScale(0.0f);
    Advance(1.0);
    EXPECT_FLOAT_EQ(Hud().FillBarMagnet->fillAmount, frozenAt);
    eng::Time::SetTimeScale(1.0f);
    // Raised by hand so that the false read below can only come from the magnet running out.
    Runner().inPowerup = true;
    Advance(kMagnet / 2 + 0.05);
    EXPECT_FALSE(Hud().powerUpMagnet->activeSelf());
    EXPECT_FALSE(Runner().inPowerup);
    // Brings the unfrozen time to 4.1 s, just past the end of the 2x coins.
    Advance(kDouble - kMagnet + 0.05);
    EXPECT_FALSE(Hud().powerUp2X->activeSelf());
    EXPECT_FALSE(Hud().Power_2x->activeSelf()); // the badge goes with the multiplier
}

TEST_F(PlayerPowerManagerTest, PickingAPowerAgainGivesItTheFullDurationFromThen) {
    PickMagnet();
    Advance(kMagnet - 1.0);
    PickMagnet();
    // The second pick came at 2.0 s, so this is 4.9 s after the first one and well past its end at
    // 3.0. Only a restarted clock keeps the magnet on here; it runs out at 5.0.
    Advance(kMagnet - 0.1);
    EXPECT_TRUE(Power().isMagnetEnabled);
    Advance(0.2);
    EXPECT_FALSE(Power().isMagnetEnabled);
}

TEST_F(PlayerPowerManagerTest, WithNothingBoughtAPowerEndsOnTheNextFrameAndItsBarGoes) {
    // The run is already loaded with nonzero durations, so the zeros are written to GameManager
    // directly.
    GameManager::instance->MagnetpowerDuration = 0.0f;
    GameManager::instance->JetPackPowerDuration = 0.0f;
    Runner().inPowerup = true;
    PickMagnet();
    PickWings();
    Frames(2);
    EXPECT_FALSE(Power().isMagnetEnabled);
    EXPECT_FALSE(Power().isJetpackEnabled);
    EXPECT_FALSE(Hud().powerUpMagnet->activeSelf());
    EXPECT_FALSE(Hud().powerUpButterfly->activeSelf());
    EXPECT_FALSE(Runner().inPowerup);
}

TEST_F(PlayerPowerManagerTest, AFlightClimbsToTheCeilingAtDoubleSpeedThenFallsAndRefusesRollsUntilLanding) {
    PickWings();
    EXPECT_TRUE(Runner().jetPackObject->activeSelf());
    const float z0 = Runner().transform().position().z;
    Advance(1.5);
    EXPECT_FLOAT_EQ(Runner().transform().position().y, GameManager::instance->jetPackHeight);
    EXPECT_FLOAT_EQ(Runner().speedBoostDueToJetPack, 2.0f);
    // Running alone covers 75 units in 1.5 s and double speed 150. The bound of 112.5 lies midway,
    // which leaves room for a boost that is not at full strength from the first frame.
    EXPECT_GT(Runner().transform().position().z - z0, 1.5f * 50.0f * 1.5f); // faster than running
    Advance(kFlight - 1.5 + 0.05);
    EXPECT_FALSE(Power().isJetpackEnabled);
    // This flag marks the fall after a flight. While it is set a down key is refused, and landing
    // clears it.
    EXPECT_TRUE(Power().isJetPackJustTurnedOff);
    EXPECT_FALSE(Runner().jetPackObject->activeSelf());
    EXPECT_EQ(Model().current(), "jump_new");
    EXPECT_FLOAT_EQ(Runner().speedBoostDueToJetPack, 1.0f);
    Frames(10);
    EXPECT_GT(Runner().transform().position().y, 0.0f);
    eng::Input::QueueKeyDown(eng::Key::Down);
    Frames(1);
    EXPECT_FALSE(Runner().isRolling); // no roll while falling from a flight
    Advance(2.0);
    EXPECT_TRUE(Runner().controller->isGrounded);
    EXPECT_FALSE(Power().isJetPackJustTurnedOff);
    EXPECT_EQ(Model().current(), "run_new");
}

TEST_F(PlayerPowerManagerTest, TheUnicornGallopsOnTheGroundAtDoubleSpeedWithTheRiderStill) {
    PickUnicorn();
    Frames(30);
    EXPECT_TRUE(Riding());
    EXPECT_FALSE(Model().enabled());
    EXPECT_FALSE(Runner().playerBody1->activeSelf());
    EXPECT_FALSE(Runner().playerBody2->activeSelf());
    EXPECT_FLOAT_EQ(Runner().transform().position().y, 0.0f);
    // The running speed of 50 times the ride's boost of 2.
    EXPECT_FLOAT_EQ(Runner().moveDirection.z, 100.0f);
    EXPECT_FALSE(Power().isJetpackEnabled); // obstacles still count
    Advance(kFlight);
    EXPECT_FALSE(Riding());
    EXPECT_FALSE(Runner().inCart);
    EXPECT_TRUE(Model().enabled());
    EXPECT_TRUE(Runner().playerBody1->activeSelf());
    EXPECT_FLOAT_EQ(Runner().speedBoostDueToJetPack, 1.0f);
    EXPECT_FALSE(Hud().powerUpButterfly->activeSelf()); // the ride drained the flight bar it showed
}

TEST_F(PlayerPowerManagerTest, ABroomPickedOnTheUnicornEndsTheRideAndTheRidesOldEndCannotDropTheFlight) {
    PickMagnet();
    PickUnicorn();
    EXPECT_FALSE(Power().isMagnetEnabled);
    EXPECT_FALSE(Hud().powerUpMagnet->activeSelf()); // a magnet ended early takes its bar along
    Advance(1.0);
    PickBroom();
    EXPECT_FALSE(Riding());
    EXPECT_TRUE(Model().enabled());
    EXPECT_TRUE(Power().isJetpackEnabled);
    // The ride began at 0 s and would have ended at 2.0, while the broom began at 1.0 and ends at
    // 3.0. This stops at 2.7 s, between the two, and the next step reaches 3.1.
    Advance(kFlight - 0.3); // past the ride's first end, before the broom's
    EXPECT_TRUE(Power().isJetpackEnabled);
    EXPECT_FLOAT_EQ(Runner().speedBoostDueToJetPack, 2.0f);
    EXPECT_FLOAT_EQ(Runner().transform().position().y, GameManager::instance->jetPackHeight);
    Advance(0.4);
    EXPECT_FALSE(Power().isJetpackEnabled);
    EXPECT_FALSE(Runner().boomStickObject->activeSelf());
}

TEST_F(PlayerPowerManagerTest, OverlappingFlightsLastUntilTheLastOfThemEnds) {
    PickWings();
    Advance(1.0);
    PickBroom();
    // The wings run from 0 to 2.0 s and the broom from 1.0 to 3.0. At 2.1 s only the wings' object
    // may be gone; the shared flight flag has to wait for the broom.
    Advance(kFlight - 1.0 + 0.1); // the wings' end
    EXPECT_FALSE(Runner().jetPackObject->activeSelf());
    EXPECT_TRUE(Runner().boomStickObject->activeSelf());
    EXPECT_TRUE(Power().isJetpackEnabled);
    EXPECT_FALSE(Power().isJetPackJustTurnedOff);
    Advance(1.0);
    EXPECT_FALSE(Power().isJetpackEnabled);
    EXPECT_TRUE(Power().isJetPackJustTurnedOff);
}

TEST_F(PlayerPowerManagerTest, APickedLetterIsRecordedInTheDaysWord) {
    const size_t letters = _DailyChallengeManager::Instance->word.Alphabets.size();
    // Index 2 is used below, so the word needs at least three letters.
    ASSERT_GE(letters, 3u);
    std::vector<bool> picked(letters, false);
    picked[2] = true;
    Power().OnAlphabetPick(2);
    EXPECT_EQ(DataManager::data->IsAlphabetPick(), picked);
    // Letters are indexed from 0, so the word's length is the first index outside it.
    Power().OnAlphabetPick(static_cast<int>(letters)); // past the word's end: said, and nothing changes
    EXPECT_EQ(DataManager::data->IsAlphabetPick(), picked);
    EXPECT_NE(eng::Log::Lines().back().find(fmt::format("letter {}", letters)), std::string::npos);
}

// Every way a power ends leaves the runner able to roll once she is on the ground again: the
// ride ends on the ground, with no jump pending to clear the flag the flight's end sets.
TEST_F(PlayerPowerManagerTest, AfterAFlightOrARideEndsTheRunnerCanRollAgain) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"wings", [] { PickWings(); }}, {"broom", [] { PickBroom(); }}, {"unicorn", [] { PickUnicorn(); }}};
    for (const auto& [name, pick] : cases) {
        SCOPED_TRACE(name);
        pick();
        Advance(kFlight + 3.0); // the power's end, the fall and the landing
        ASSERT_TRUE(Runner().controller->isGrounded);
        EXPECT_FALSE(Power().isJetPackJustTurnedOff);
        // Cleared first, so a true value after the key press comes from that press.
        Runner().isRolling = false;
        eng::Input::QueueKeyDown(eng::Key::Down);
        Frames(1);
        EXPECT_TRUE(Runner().isRolling);
        // Gives the roll time to finish before the next power is picked in the same run.
        Advance(1.5);
    }
}

#include "game/core/GameManager.h"

#include "engine/anim/Animation.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PlayerAnimationController.h"
#include "game/core/PlayerScript.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/game/GameFixture.h"

using eng::Prefs;

namespace {
class GameManagerTest : public GameTest {
protected:
    // Looked up through instance at each call and not kept, because a second LoadRun within a test
    // brings a new scene with its own manager and GUI.
    static GameManager& GM() { return *GameManager::instance; }
    static GamePlayGUI& Gui() { return *GamePlayGUI::instance; }
    static void RunFor(double seconds) { Advance(seconds); }
    // Ends the run the way the save-me panel's cancel does: time back to 1, panel hidden, Over().
    static void Decline() {
        eng::Time::SetTimeScale(1.0f);
        GM().rewadedVideoPanel->SetActive(false);
        GM().Over();
    }
};
} // namespace

TEST_F(GameManagerTest, SceneStartWaitsForATouchAndCountsTheRun) {
    LoadRun();
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Start);
    // The run is counted when the scene starts, before the touch, so a scene left without playing
    // counts too.
    EXPECT_EQ(Prefs::GetInt("GP"), 1);
    EXPECT_FALSE(GM().rewadedVideoPanel->activeSelf());
    EXPECT_TRUE(Gui().tapToStart->activeSelf());
    Tap();
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(Gui().tapToStart->activeSelf());
    EXPECT_TRUE(Gui().hudPanel->activeSelf());
}

TEST_F(GameManagerTest, ReloadWhileWaitingForTheTouchWaitsAgainWithItsHint) {
    LoadRun();
    ASSERT_EQ(MyGame::gameState, MyGame::GameState::Start);
    LoadRun(); // the state left over is Start, not the new scene's
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Start);
    EXPECT_TRUE(Gui().tapToStart->activeSelf());
    EXPECT_FALSE(Gui().hudPanel->activeSelf());
    Tap();
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(Gui().tapToStart->activeSelf());
}

TEST_F(GameManagerTest, DurationsComeFromTheStoreAndDefaultToZero) {
    // Must be stored before LoadRun, since the durations are read as the scene starts. The magnet
    // and multiplier keys are left out on purpose to show the default of 0.
    Prefs::SetFloat("Booster", 12.0f);
    LoadRun();
    EXPECT_FLOAT_EQ(GM().JetPackPowerDuration, 12.0f);
    EXPECT_FLOAT_EQ(GM().MagnetpowerDuration, 0.0f);
    EXPECT_FLOAT_EQ(GM().MultiplierDuration, 0.0f);
}

TEST_F(GameManagerTest, SelectedCharacterIsActivatedAndABadIndexFallsBackToTheFirst) {
    struct Case {
        int santa;
        int active;
    };
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{7, 0}, Case{-3, 0}}) {
        // Each case begins from a cleared world, so the model switched on for the case before
        // cannot pass for the result of this one.
        Clean();
        ResetGameStatics();
        RegisterScenes();
        Prefs::SetInt("Santa", c.santa);
        LoadRun();
        // Checks both models, so exactly one may be active: Santa 1 shows the second, while 7 and
        // -3 lie outside the two and show the first.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(GM()._SantaGirl[i]->activeSelf(), i == c.active) << "Santa " << c.santa;
    }
}

TEST_F(GameManagerTest, TwoFatalHitsFreezeOnceAndASecondTouchDoesNotRestartTheHud) {
    LoadRun();
    Tap();
    RunFor(1.0);
    GM().GameIsOver();
    GM().GameIsOver();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(GM().rewadedVideoPanel->activeSelf());
    EXPECT_TRUE(Playing());
    const float z = PlayerScript::instance->transform().position().z;
    RunFor(1.0);
    EXPECT_FLOAT_EQ(PlayerScript::instance->transform().position().z, z); // frozen

    // The hint is switched on by hand as a marker: OnGameStart would hide it, so finding it still
    // visible shows that the second StartGame did not get that far.
    Gui().tapToStart->SetActive(true);
    GM().StartGame(); // already playing: OnGameStart is not run again
    EXPECT_TRUE(Gui().tapToStart->activeSelf());
}

TEST_F(GameManagerTest, OverRecordsStatisticsPlaysTheEndAndShowsTheScoreOneSecondLater) {
    Prefs::SetInt("TotalCoins", 1000);
    LoadRun();
    Tap();
    RunFor(2.0);
    Run().coinsCollected = 30;
    Run().gemsCollected = 4;
    GM().GameIsOver();
    Decline();
    const int distance = Run().score;
    EXPECT_GT(distance, 90);
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::GameOver);
    EXPECT_EQ(PlayerAnimationController::instance->_animation->current(), "die_new");
    EXPECT_EQ(Plays("sfx_gameover"), 1);
    EXPECT_EQ(Prefs::GetInt("TOTAL GAMES"), 1);
    EXPECT_EQ(Prefs::GetInt("TOTAL COINS"), 30);
    EXPECT_EQ(Prefs::GetInt("BEST DISTANCE"), distance);
    EXPECT_EQ(Prefs::GetInt("HIGHEST SCORE"), distance + 300 + 80);
    EXPECT_EQ(Prefs::GetInt("Best Score"), distance);
    EXPECT_EQ(MyGame::bestScore, distance);
    EXPECT_FALSE(Gui().gameOverScreenPrefab->activeSelf());

    RunFor(0.9);
    EXPECT_FALSE(Gui().gameOverScreenPrefab->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(Gui().gameOverScreenPrefab->activeSelf());
    EXPECT_EQ(Gui()._Current_Score_Text->text, std::to_string(distance + 380));
    EXPECT_EQ(Prefs::GetInt("TotalCoins"), 1030);
    EXPECT_EQ(Prefs::GetInt("BestDistance"), distance + 380);
    EXPECT_EQ(Prefs::GetInt("HCs"), 30);
    EXPECT_EQ(Prefs::GetInt("LTC"), 30);
    EXPECT_EQ(Gui().distanceText->text, std::to_string(distance));
}

TEST_F(GameManagerTest, ProcessBestOnlyGrowsAndIsWrittenAfterEveryRun) {
    MyGame::bestScore = 5000;
    LoadRun();
    Tap();
    RunFor(0.5);
    GM().GameIsOver();
    Decline();
    EXPECT_EQ(MyGame::bestScore, 5000);
    // The test does not store this key itself, so 5000 shows that the process's best is written
    // even after a run that failed to beat it.
    EXPECT_EQ(Prefs::GetInt("Best Score"), 5000);
    // Long enough for the score screen to come up, as the restart button is pressed next.
    RunFor(1.5);
    // Play again reloads the scene; the new director waits for a touch again.
    eng::UIRouter::FindWidget("RestartButtonClicked")->GetComponent<eng::Button>()->Click();
    Frames(2);
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Start);
    EXPECT_EQ(Prefs::GetInt("GP"), 2);
}

TEST_F(GameManagerTest, RunWithoutCoinsOrGemsScoresItsDistance) {
    LoadRun();
    Tap();
    RunFor(1.0);
    GM().GameIsOver();
    Decline();
    const int distance = Run().score;
    EXPECT_EQ(Prefs::GetInt("HIGHEST SCORE"), distance);
    EXPECT_EQ(Prefs::GetInt("TOTAL DISTANCE"), distance);
}

TEST_F(GameManagerTest, ResetDeletesTheProfileAndSavesAZeroBest) {
    Prefs::SetInt("TotalCoins", 99);
    MyGame::bestScore = 12;
    MyGame::Reset();
    EXPECT_FALSE(Prefs::HasKey("TotalCoins"));
    // The fallback of -1 tells a stored zero from a missing key, which would otherwise look the
    // same.
    EXPECT_EQ(Prefs::GetInt("Best Score", -1), 0);
    MyGame::bestScore = 77;
    MyGame::LoadGameSettings();
    EXPECT_EQ(MyGame::bestScore, 0);
}

TEST(GamePlayGuiRules, DistanceAndFinalScore) {
    struct Case {
        float z;
        int distance;
    };
    for (Case c : {Case{1.5f, 0}, Case{-40.0f, 0}, Case{2.0f, 0}, Case{3.99f, 1}, Case{502.7f, 500}})
        EXPECT_EQ(RunState::DistanceFor(c.z), c.distance) << c.z;
    EXPECT_EQ(RunState::FinalScore(500, 30, 4), 880);
    EXPECT_EQ(RunState::FinalScore(120, 0, 0), 120);
}

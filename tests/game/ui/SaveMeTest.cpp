// The save-me panel: the revive for a video, the decline, and the reward flag's poll.
#include "game/ui/SaveMe_Script.h"

#include "game/ui/SaveMeScript.h"
#include "game/ui/btns_manager_gp.h"
#include "tests/game/ui/PlayScreensFixture.h"

namespace {
// Follows the panel that a fatal hit brings up, from the frozen run to a revive or to the
// game-over screen. A video's reward raises a flag in the AdsProvider, and the panel polls that
// flag once a frame while it is up, so a test must run a frame between the reward and its effect.
// The test SDK decides whether a video is loaded and whether it earns its reward.
class SaveMeTest : public PlayScreensTest {
protected:
    // Handed out by reference, so a test can raise the flag itself as well as watch the poll clear
    // it.
    static std::atomic<bool>& SaveMeFlag() { return AdsProvider::instance->SaveMeScriptBool; }
    static btns_manager_gp& Buttons() { return *GM().rewadedVideoPanel->GetComponent<btns_manager_gp>(); }
};
} // namespace

TEST_F(SaveMeTest, ARevivePutsTheRunnerAheadAndTheRunGoesOnWithItsCounters) {
    StartRun();
    Take("Coin", 3);
    Take("Gem", 2);
    GM().GameIsOver();
    Frames(1);
    EXPECT_FALSE(Gui().hudPanel->activeSelf()) << "the panel hides the HUD";
    const double z = RunnerZ();
    const int distance = Run().score;

    Click("SaveMe_Video");
    EXPECT_EQ(GameManager::CURRMODE, GameManager::CONTINIOUS);
    EXPECT_EQ(Scale(), 0.0f) << "the reward is acted on by the next frame's poll, with time still stopped";
    Frames(1);
    EXPECT_FALSE(SaveMeUp());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Gui().hudPanel->activeSelf());
    EXPECT_NEAR(RunnerZ(), z + 5.0, 1.0) << "5 ahead, and moving again";
    EXPECT_TRUE(Playing());
    EXPECT_EQ(sdk_->bannerHides, 1);

    Advance(1.0);
    EXPECT_GT(Run().score, distance + 40);
    EXPECT_EQ(Run().coinsCollected, 3);
    EXPECT_EQ(Run().gemsCollected, 2);
}

TEST_F(SaveMeTest, TheRunStaysFrozenUnderAnEarnedVideoAndGoesOnWhenItCloses) {
    StartRun();
    GM().GameIsOver();
    Frames(1);
    sdk_->closeAtOnce = false; // the player leaves the card up after its reward
    const double z = RunnerZ();
    const int score = Run().score;
    Click("SaveMe_Video");
    Advance(4.0);
    EXPECT_TRUE(SaveMeUp());
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(RunnerZ(), z);
    EXPECT_EQ(Run().score, score);

    sdk_->CloseVideo();
    Frames(1);
    EXPECT_FALSE(SaveMeUp());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_NEAR(RunnerZ(), z + 5.0, 1.0);
}

TEST_F(SaveMeTest, AYesWhoseVideoIsStillLoadingSaysSoAndTakesNoPress) {
    StartRun();
    sdk_->rewardedLoaded = false;
    sdk_->rewardedLoading = true;
    GM().GameIsOver();
    Frames(1);
    eng::GameObject* yes = eng::UIRouter::FindWidget("SaveMe_Video");
    ASSERT_NE(yes, nullptr);
    EXPECT_FALSE(yes->GetComponent<eng::Button>()->interactable);
    EXPECT_TRUE(OnScreen("Loading"));
    EXPECT_FALSE(yes->transform().Find("Caption")->gameObject().activeSelf());

    sdk_->rewardedLoaded = true;
    sdk_->rewardedLoading = false;
    Frames(1);
    EXPECT_TRUE(yes->GetComponent<eng::Button>()->interactable);
    EXPECT_FALSE(OnScreen("Loading"));
    EXPECT_TRUE(yes->transform().Find("Caption")->gameObject().activeSelf());
}

TEST_F(SaveMeTest, EveryFatalHitOffersTheReviveAgainForANewVideo) {
    StartRun();
    for (int hit = 1; hit <= 3; ++hit) {
        GM().GameIsOver();
        Frames(1);
        ASSERT_TRUE(OnScreen("SaveMe_Video")) << "hit " << hit;
        Click("SaveMe_Video");
        Frames(1);
        EXPECT_FALSE(SaveMeUp()) << "hit " << hit;
        EXPECT_EQ(Scale(), 1.0f);
        Advance(0.3);
    }
    EXPECT_EQ(sdk_->rewardedShown, 3);
}

TEST_F(SaveMeTest, NoVideoOrAVideoClosedEarlyLeavesThePanelUpAndFrozen) {
    StartRun();
    GM().GameIsOver();
    sdk_->rewardedLoaded = false;
    Click("SaveMe_Video");
    sdk_->rewardedLoaded = true;
    sdk_->rewardOnShow = false;
    Click("SaveMe_Video");
    const double z = RunnerZ();
    Advance(1.0);
    EXPECT_TRUE(SaveMeUp());
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(RunnerZ(), z);
    // The first click logged this for want of a video. That it is still the last line shows that
    // the video closed early added no message of its own.
    EXPECT_EQ(eng::Log::Entries().back().text, "Rewarded Video ad not loaded");
}

TEST_F(SaveMeTest, DecliningShowsTheGameOverScreenOneScaledSecondLater) {
    StartRun();
    GM().GameIsOver();
    Frames(1);
    Click("CancelBtn");
    EXPECT_FALSE(SaveMeUp());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::GameOver);
    // The delay counts in scaled time, so it needs the time scale restored above. 0.95 s is just
    // short of the second and 1.05 s just past it.
    Advance(0.95);
    EXPECT_FALSE(Gui().gameOverScreenPrefab->activeSelf());
    Advance(0.1);
    EXPECT_TRUE(Gui().gameOverScreenPrefab->activeSelf());
    EXPECT_FALSE(Gui().hudPanel->activeSelf());
}

TEST_F(SaveMeTest, ASecondDeclineDoesNotEndTheRunTwice) {
    StartRun();
    DataManager::data->TotalCoins(100);
    Take("Coin", 4);
    GM().GameIsOver();
    Buttons().CancelBtn();
    Buttons().CancelBtn();
    Advance(1.5);
    EXPECT_EQ(eng::Prefs::GetInt("TOTAL GAMES"), 1);
    EXPECT_EQ(DataManager::data->TotalCoins(), 104);
}

TEST_F(SaveMeTest, ARewardRaisedWhileNoPanelIsUpWaitsForTheNextOne) {
    StartRun();
    SaveMeFlag() = true; // a late reward, say from a video closed after its panel went away
    const double z = RunnerZ();
    Advance(0.5);
    EXPECT_TRUE(SaveMeFlag()) << "nobody polls while the panel is down";
    EXPECT_GT(RunnerZ(), z + 20.0) << "the run just goes on";

    GM().GameIsOver();
    Frames(1);
    // One frame of polling was enough to use up the flag, so the same reward cannot revive twice.
    EXPECT_FALSE(SaveMeFlag());
    EXPECT_FALSE(SaveMeUp()) << "the waiting reward revives at once";
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(SaveMeTest, TheModePathGrantsWhatTheModeNames) {
    StartRun();
    GM().GameIsOver();
    // No frame runs between this video and the decline, so the poll cannot act on a reward before
    // the panel closes.
    Buttons().ShowRewardedVideoBtn();
    Click("CancelBtn"); // the panel is closed; a revive now would move a finished run
    const double before = RunnerZ();
    Buttons().RewardedVideoComplete();
    EXPECT_EQ(RunnerZ(), before);

    StartRun();
    GM().GameIsOver();
    const double z = RunnerZ();
    Buttons().RewardedVideoComplete();
    EXPECT_FALSE(SaveMeUp());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Gui().hudPanel->activeSelf());
    // A much tighter tolerance than on the polled path: the grant is called directly and no frame
    // has passed, so the runner stands exactly 5 ahead.
    EXPECT_NEAR(RunnerZ(), z + 5.0, 1e-3);

    DataManager::data->TotalCoins(10);
    GameManager::CURRMODE = GameManager::FREECOINS;
    Buttons().RewardedVideoComplete();
    // The free-coins mode adds 200 to the 10 set above.
    EXPECT_EQ(DataManager::data->TotalCoins(), 210);
    GameManager::CURRMODE = -1;
    Buttons().RewardedVideoComplete();
    EXPECT_EQ(DataManager::data->TotalCoins(), 210) << "no mode, no reward";
}

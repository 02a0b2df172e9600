// The game-over screen: the double-coins offer on both paths, the 3D score stage, the offer popup.
#include "game/ui/DoubleCoins_Script.h"

#include <limits>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/Render.h"
#include "engine/services/Localization.h"
#include "game/ui/GameOverPopupScript.h"
#include "game/ui/RewardedVideo.h"
#include "game/ui/btns_manager_gp.h"
#include "tests/game/ui/PlayScreensFixture.h"

namespace {
class GameOverRewardsTest : public PlayScreensTest {
protected:
    // A run with `coins` coins, declined, up to its game-over screen; the balance was `balance`.
    void ReachGameOver(int coins, int balance = 1000) {
        StartRun();
        DataManager::data->TotalCoins(balance);
        Take("Coin", coins);
        GM().GameIsOver();
        Click("CancelBtn");
        Advance(1.1);
        ASSERT_TRUE(Gui().gameOverScreenPrefab->activeSelf());
    }
    static int Balance() { return DataManager::data->TotalCoins(); }
    static const std::string& Shown(const eng::Ref<eng::Text>& t) { return t->text; }
};
} // namespace

TEST_F(GameOverRewardsTest, DoubleCoinsPaysTheRunsCoinsOnceMore) {
    struct Case {
        int coins, shown, credited;
    };
    for (Case c : {Case{25, 50, 50}, Case{0, 0, 0}, Case{1, 2, 2}}) {
        SCOPED_TRACE(c.coins);
        ReachGameOver(c.coins);
        EXPECT_EQ(Balance(), 1000 + c.coins) << "the game-over screen credits the run once";
        Click("DoubleCoins_Video");
        EXPECT_EQ(GameManager::CURRMODE, GameManager::COINS2X);
        Frames(1);
        EXPECT_EQ(Shown(Gui()._Current_Coins_Text), eng::Localization::FormatNumber(c.shown));
        EXPECT_EQ(Balance(), 1000 + c.credited);
        EXPECT_EQ(Shown(Gui()._Total_Coins_Text), eng::Localization::FormatNumber(1000 + c.credited));
        EXPECT_FALSE(Gui().Coin_2x->activeSelf()) << "one grant per run";
        EXPECT_FALSE(OnScreen("DoubleCoins_Video"));
    }
}

TEST_F(GameOverRewardsTest, TheRunsCountersAndCardWriteAmountsAsTheLanguageWritesNumbers) {
    // The run's counters are amounts as much as the menu's balance: one way of writing them.
    eng::Localization::SetCurrentLanguage("German");
    StartRun();
    DataManager::data->TotalCoins(5000);
    Take("Coin", 1234);
    EXPECT_EQ(Shown(Gui().coinText), "1.234");
    GM().GameIsOver();
    Click("CancelBtn");
    Advance(1.1);
    EXPECT_EQ(Shown(Gui()._Current_Coins_Text), "1.234");
    EXPECT_EQ(Shown(Gui()._Total_Coins_Text), "6.234");
    eng::Localization::SetCurrentLanguage("English");
}

TEST_F(GameOverRewardsTest, ADoubleCoinsVideoClosedEarlyGrantsNothingAndTheOfferStays) {
    ReachGameOver(25);
    // The video still shows on the click but ends without its reward.
    sdk_->rewardOnShow = false;
    Click("DoubleCoins_Video");
    // Several frames pass so that a grant arriving late would be caught too.
    Frames(3);
    EXPECT_EQ(Balance(), 1025);
    EXPECT_EQ(Shown(Gui()._Current_Coins_Text), "25");
    EXPECT_TRUE(OnScreen("DoubleCoins_Video"));
}

TEST_F(GameOverRewardsTest, TheModePathDoublesOnceAndTheBalanceAgreesWithTheScreen) {
    StartRun();
    Take("Coin", 5);
    Gui().Show2xCoinsRewardedVideoBtn();
    Gui().RewardedVideoComplete();
    EXPECT_EQ(Run().coinsCollected, 5) << "no doubling before the game-over screen has credited the run";

    ReachGameOver(25);
    GameManager::CURRMODE = -1;
    Gui().RewardedVideoComplete();
    EXPECT_EQ(Balance(), 1025) << "no mode chosen, no reward";
    Gui().Show2xCoinsRewardedVideoBtn();
    Gui().RewardedVideoComplete();
    Gui().RewardedVideoComplete();
    EXPECT_EQ(Run().coinsCollected, 50);
    EXPECT_EQ(Shown(Gui()._Current_Coins_Text), "50");
    EXPECT_EQ(Balance(), 1050);
    EXPECT_FALSE(Gui().Coin_2x->activeSelf());
}

// Near the largest balance a profile holds every credit of the run stops there: before, the sums
// wrapped to a debt of two billion coins.
TEST_F(GameOverRewardsTest, TheRunsCreditsStopAtTheLargestBalanceInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    ReachGameOver(25, kMax - 10); // the run's own credit
    EXPECT_EQ(Balance(), kMax);
    EXPECT_EQ(Shown(Gui()._Total_Coins_Text), eng::Localization::FormatNumber(kMax));

    DataManager::data->TotalCoins(kMax - 10);
    Click("DoubleCoins_Video"); // the run's coins again
    Frames(1);
    EXPECT_EQ(Balance(), kMax);

    auto& buttons = *GM().rewadedVideoPanel->GetComponent<btns_manager_gp>();
    DataManager::data->TotalCoins(kMax - 10);
    GameManager::CURRMODE = GameManager::FREECOINS; // the mode path's free coins
    buttons.RewardedVideoComplete();
    EXPECT_EQ(Balance(), kMax);
}

TEST_F(GameOverRewardsTest, TheScoreStageStandsAtItsPlaceWhereverTheSceneHadIt) {
    StartRun();
    auto popups = eng::GameObject::FindObjectsOfType<GameOverPopupScript>(true);
    ASSERT_EQ(popups.size(), 1u);
    popups[0]->transform().SetLocalPosition({12, 34, 56});
    Take("Coin", 3);
    Take("Gem");
    GM().GameIsOver();
    Click("CancelBtn");
    Advance(1.1);
    Frames(1);
    GameOverPopupScript& popup = *GameOverPopupScript::instance;
    const eng::Vec3 at = popup.transform().position();
    EXPECT_EQ(at, eng::Vec3(-50, 0, 0));
    EXPECT_EQ(popup.displayPosition, eng::Vec3(-50, 0, 0));
    EXPECT_EQ(popup.scoreText->text, "Score\n" + Shown(Gui()._Current_Score_Text)) << "the final score";
    EXPECT_EQ(Shown(Gui()._Current_Score_Text), std::to_string(Run().gemsCollected * 20 + 30 + std::stoi(Shown(Gui().distanceText))));
    // The stage's camera has the view now: the run's camera looks along the track, far from it.
    ASSERT_NE(eng::Camera::main(), nullptr);
    EXPECT_EQ(&eng::Camera::main()->gameObject(), popup.stageCamera.Get());
}

TEST_F(GameOverRewardsTest, TheOfferPopupSaysSoAndItsCrossClosesIt) {
    LoadRun();
    eng::GameObject& g = eng::GameObject::Create("Offer");
    auto& offer = g.AddComponent<RewardedVideo>();
    Frames(1);
    offer.OnRewardedClick();
    // Reads the newest log entry, so nothing else may log between the click and this check. The
    // click leaves the popup open.
    EXPECT_EQ(eng::Log::Entries().back().text, "Rewarded Call");
    EXPECT_TRUE(g.activeSelf());
    offer.OnCrossClicked();
    EXPECT_FALSE(g.activeSelf());
}

TEST_F(GameOverRewardsTest, ThePopupsButtonsLeaveForANewRunOrTheMenu) {
    struct Case {
        // A pointer to member lets one loop press either button.
        void (GameOverPopupScript::*button)();
        const char* scene;
    };
    for (Case c : {Case{&GameOverPopupScript::RestartButtonClicked, "Game Play"},
                   Case{&GameOverPopupScript::MainMenuButtonClicked, "Main Menu"}}) {
        // Each pass needs a fresh run, because the button pressed in the pass before has left the
        // game-over scene.
        ReachGameOver(3);
        Frames(1);
        (GameOverPopupScript::instance.Get()->*c.button)();
        Frames(1);
        EXPECT_EQ(eng::SceneManager::ActiveSceneName(), c.scene);
    }
}

// The run's coins, the double-coins reward and the free coins are written to the profile file once
// each, and a new process reads them back.
TEST_F(GameOverRewardsTest, TheRewardsReachTheProfileFileOnceAndSurviveARestart) {
    const std::string path = ::testing::TempDir() + "/rewards-restart.sqlite3";
    // Removes a file left by an earlier run, so that what is read back was written by this test.
    std::remove(path.c_str());
    eng::Prefs::Use(eng::SqlitePrefsStore::Open(path));
    ReachGameOver(25, 1000);
    Click("DoubleCoins_Video");
    Frames(2); // the frame's writes commit at its end
    // The first store is let go before the path is opened again, so the balance below has to come
    // from the file.
    eng::Prefs::Use(nullptr); // the process ends
    eng::Prefs::Use(eng::SqlitePrefsStore::Open(path));
    EXPECT_EQ(Balance(), 1050) << "25 at game over, 25 more for the video";
    // Replaces the SQLite store before its file is removed, so that the file is no longer in use.
    eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
    std::remove(path.c_str());
}

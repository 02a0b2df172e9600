#include "game/ui/PauseScreenScript.h"

#include "engine/base/Log.h"
#include "game/ads/AdsUtility.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "tests/game/ui/PlayScreensFixture.h"

namespace {
class PauseScreenTest : public PlayScreensTest {
protected:
    // Reads the menu itself and not the time scale, because the save-me panel stops time as well.
    static bool Paused() { return Pause().PauseMenu->activeSelf(); }
    // The window loses the focus it had (the engine reports changes only).
    static void LoseFocus() {
        // A second call in the same test finds the focus already lost; raising it first turns the
        // loss into a change again.
        eng::Engine::SetApplicationFocus(true);
        eng::Engine::SetApplicationFocus(false);
    }
    static void PressKey(eng::Key k) {
        eng::Input::QueueKeyDown(k);
        Frames(1);
    }
};
} // namespace

TEST_F(PauseScreenTest, TimeScaleFollowsEveryInterruptionOfTheRun) {
    // Set before the run loads, so the 1 expected below has to come from the scene's start and not
    // from a default.
    eng::Time::SetTimeScale(0.0f); // left frozen by a pause menu's restart
    StartRun();
    EXPECT_EQ(Scale(), 1.0f) << "the scene's start";
    EXPECT_FALSE(Paused());
    Click("GamePause");
    EXPECT_EQ(Scale(), 0.0f) << "pause";
    Click("GameResume");
    EXPECT_EQ(Scale(), 1.0f) << "resume";
    GM().GameIsOver();
    EXPECT_EQ(Scale(), 0.0f) << "save-me panel";
    Click("SaveMe_Video");
    Frames(1);
    EXPECT_EQ(Scale(), 1.0f) << "revive";
    Advance(0.5);
    GM().GameIsOver();
    Click("CancelBtn");
    EXPECT_EQ(Scale(), 1.0f) << "decline";
}

TEST_F(PauseScreenTest, PauseOpensTheMenuFirstAndAsksForTheInterstitialOnlyOnceTimeStands) {
    eng::RemoteConfig::Activate({{"AdDelay", 0.0}}); // as fetched: the start of the remote settings resets the default
    StartRun();
    // Each starts at a value the checks reject, so a callback that did not run cannot pass.
    bool menuUp = false, hudHidden = false;
    float scale = -1;
    // Runs inside the request for the ad and records the screen at that moment. Reading it after
    // the click would show the final state whatever the order had been.
    sdk_->onShowInterstitial = [&] {
        menuUp = Pause().PauseMenu->activeSelf();
        hudHidden = !Gui().hudPanel->activeSelf();
        scale = Scale();
    };
    Click("GamePause");
    // Without exactly one ad the recorded values mean nothing, so the test stops here.
    ASSERT_EQ(sdk_->interstitialsShown, 1);
    EXPECT_TRUE(menuUp);
    EXPECT_TRUE(hudHidden);
    EXPECT_EQ(scale, 0.0f);
    EXPECT_TRUE(Playing()) << "pausing leaves the run state alone";
}

TEST_F(PauseScreenTest, ARunLeftFromItsPauseMenuHoldsNoMenuInterstitialBack) {
    StartRun();
    Click("GamePause");
    Click("BackToMainMenu");
    Frames(2);
    ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "Main Menu");
    ASSERT_TRUE(Playing()) << "the left run's state stays as it was";
    eng::Time::SetTimeScale(1.0f); // as the menu's start sets it
    const int before = sdk_->interstitialsShown;
    Advance(31.0);
    eng::Log::TakeNew();
    AdsUtility::showAd(1); // the menu's back key
    EXPECT_EQ(sdk_->interstitialsShown, before + 1);
    EXPECT_FALSE(eng::Log::Contains("Interstitial held back: a run is playing"));
}

TEST_F(PauseScreenTest, PauseWithinTheInterstitialDelayShowsNoAdButStillOpensTheMenu) {
    StartRun();
    AdsProvider::SetInterstitialClock(); // one was shown a moment ago
    Click("GamePause");
    EXPECT_EQ(sdk_->interstitialsShown, 0);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(Gui().hudPanel->activeSelf());
    EXPECT_EQ(Scale(), 0.0f);
    const double z = RunnerZ();
    // Frames go on while the scale is 0, so the distance covered is exactly zero and the positions
    // can be compared for equality.
    Advance(1.0);
    EXPECT_EQ(RunnerZ(), z) << "nothing moves under the pause menu";
}

TEST_F(PauseScreenTest, PauseAndBackKeysPauseAndTheMenuResumesOnEither) {
    StartRun();
    // Two opening keys times two closing keys give four rounds, which is where the four banner
    // requests below come from.
    for (eng::Key open : {eng::Key::Pause, eng::Key::Back}) {
        for (eng::Key close : {eng::Key::Pause, eng::Key::Back}) {
            PressKey(open);
            EXPECT_TRUE(Paused());
            EXPECT_EQ(Scale(), 0.0f);
            PressKey(close);
            EXPECT_FALSE(Paused());
            EXPECT_EQ(Scale(), 1.0f);
            EXPECT_TRUE(Gui().hudPanel->activeSelf());
        }
    }
    EXPECT_EQ(sdk_->bannerRequests, 4) << "each resume asks for the banner";
}

TEST_F(PauseScreenTest, APauseIsOnlyTakenWhileTheRunIsLiveAndFree) {
    // What a pause key, the pause button and a lost focus meet, screen by screen.
    LoadRunWithAds();
    // The run is loaded but not yet tapped, so there is nothing to pause.
    PressKey(eng::Key::Pause);
    LoseFocus();
    EXPECT_FALSE(Paused()) << "waiting for the first touch";
    EXPECT_FALSE(OnScreen("GamePause"));

    Tap();
    Advance(0.2);
    EXPECT_TRUE(OnScreen("GamePause"));
    LoseFocus();
    EXPECT_TRUE(Paused()) << "a lost focus pauses a running run";
    eng::Engine::SetApplicationFocus(true);
    EXPECT_TRUE(Paused()) << "focus coming back does not resume by itself";
    Click("GameResume");

    GM().GameIsOver();
    Frames(1);
    LoseFocus();
    PressKey(eng::Key::Pause);
    EXPECT_FALSE(Paused()) << "under the save-me panel";
    EXPECT_TRUE(SaveMeUp());
    EXPECT_FALSE(OnScreen("GamePause"));

    Click("CancelBtn");
    Frames(1);
    LoseFocus();
    PressKey(eng::Key::Back);
    EXPECT_FALSE(Paused()) << "after the run has ended";
    EXPECT_EQ(Scale(), 1.0f);
    // Time enough for the game-over screen to appear, which shows that the refused pauses did not
    // hold up the end of the run.
    Advance(1.1);
    EXPECT_TRUE(Gui().gameOverScreenPrefab->activeSelf());
}

TEST_F(PauseScreenTest, TheMenuFromPauseStoresNothingOfTheRun) {
    StartRun();
    DataManager::data->TotalCoins(300);
    Take("Coin", 7);
    Click("GamePause");
    Click("BackToMainMenu");
    Frames(1);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Main Menu");
    EXPECT_EQ(eng::Prefs::GetInt("TotalCoins"), 300);
    EXPECT_EQ(eng::Prefs::GetInt("TOTAL GAMES"), 0) << "the run never reached its end";
    EXPECT_EQ(Scale(), 0.0f) << "time waits for the next scene to start it";
    EXPECT_EQ(sdk_->bannerHides, 1);
}

TEST_F(PauseScreenTest, RestartFromPauseStartsANewRunAtNormalSpeed) {
    StartRun();
    Click("GamePause");
    Click("RestartGame");
    Frames(2);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Game Play");
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Start);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Run().score, 0);
}

TEST_F(PauseScreenTest, FailingBannerCallsNeverStopTheStepThatFollows) {
    // Set before the run starts, so every banner call of the test meets the failure.
    sdk_->bannerFails = true;
    StartRun();
    Click("GamePause");
    Click("GameResume");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Gui().hudPanel->activeSelf());

    GM().GameIsOver();
    Click("SaveMe_Video");
    Frames(1);
    EXPECT_FALSE(SaveMeUp()) << "the revive goes on";
    EXPECT_EQ(Scale(), 1.0f);
    Frames(1); // the pause button comes back with the next frame

    Click("GamePause");
    Click("RestartGame");
    Frames(2);
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Start) << "the restart goes on";
    // A failing call is still counted: the single resume made this one request.
    EXPECT_EQ(sdk_->bannerRequests, 1);
    EXPECT_EQ(sdk_->bannerHides, 2);
}

TEST_F(PauseScreenTest, NoStrokeOrKeyWhileFrozenSteersTheRunnerAfterwards) {
    StartRun();
    // Both kinds of freeze are tried in the same run, so the second round also needs the first to
    // have left the runner in place.
    for (const bool underSaveMe : {false, true}) {
        SCOPED_TRACE(underSaveMe ? "save-me panel" : "pause menu");
        if (underSaveMe) GM().GameIsOver();
        else Click("GamePause");
        // One stroke and one key to the side, then one of each upward, so both kinds of input are
        // tried for a lane change and for a jump.
        Swipe({500, 150}, {300, 150}); // on the dimmed screen, away from the buttons
        PressKey(eng::Key::Left);
        Swipe({360, 150}, {360, 300});
        PressKey(eng::Key::Up);
        if (underSaveMe) Click("SaveMe_Video");
        else Click("GameResume");
        Frames(6); // a lane change or a jump kept from the freeze would show by now
        EXPECT_EQ(PlayerScript::instance->transform().position().x, 0.0f) << "still the middle lane";
        EXPECT_EQ(PlayerScript::instance->transform().position().y, 0.0f) << "no jump kept for later";
        Advance(0.5);
    }
}

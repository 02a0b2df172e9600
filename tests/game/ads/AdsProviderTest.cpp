// The advertising service over the headless fake: reward flags by index, the interstitial delay on
// the session's real-time clock, loading a missing video, rewards from another thread, and the
// next interstitial after a close.
#include "tests/game/ads/AdsFixture.h"

#include <thread>

#include "engine/base/Log.h"
#include "engine/services/RemoteConfig.h"
#include "engine/time/Time.h"
#include "game/ads/AdsUtility.h"
#include "game/core/MyGame.h"

namespace {

TEST_F(AdsTest, EachRewardIndexRaisesItsOwnFlagAndNoOther) {
    struct Case {
        int index;
        bool saveMe, freeCoins, doubleCoins;
    };
    const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true},
                          {3, false, false, false}, {-1, false, false, false}};
    Provider().InitializeAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Provider().SaveMeScriptBool = Provider().FreeCoinsScriptBool = Provider().DoubleCoinsScript = false;
        // The first round finds the video Initialize loaded, each later one the video loaded while
        // the last was shown: one press each.
        Provider().showVideoAd(c.index);
        ASSERT_EQ(Fake().status().rewarded, AdState::Showing);
        std::string why;
        ASSERT_TRUE(Fake().FinishRewarded(why)) << why;
        ASSERT_TRUE(Fake().CloseShowing(why)) << why;
        EXPECT_EQ(Provider().RewardedNumber.load(), c.index);
        EXPECT_EQ(Provider().SaveMeScriptBool.load(), c.saveMe);
        EXPECT_EQ(Provider().FreeCoinsScriptBool.load(), c.freeCoins);
        EXPECT_EQ(Provider().DoubleCoinsScript.load(), c.doubleCoins);
    }
}

TEST_F(AdsTest, FiveInterstitialRequestsWithinTheDelayShowOne) {
    eng::RemoteConfig::Activate({{"AdDelay", 10.0}}); // as fetched: the start of the remote settings resets the default
    Provider().InitializeAds();
    Advance(10.5);
    std::string why;
    for (int i = 0; i < 5; ++i) {
        AdsUtility::showAd(i);
        // Closed at once, so that only the delay can keep the next one off the screen.
        if (Fake().status().interstitial == AdState::Showing) {
            ASSERT_TRUE(Fake().CloseShowing(why)) << why;
        }
        Frames(1);
        ASSERT_EQ(Fake().status().interstitial, AdState::Loaded);
    }
    EXPECT_EQ(Fake().interstitialShows, 1);
}

TEST_F(AdsTest, TheDelayRunsOnRealTimeAlsoWhileTheGameIsFrozen) {
    eng::RemoteConfig::Activate({{"AdDelay", 10.0}}); // as fetched: the start of the remote settings resets the default
    Provider().InitializeAds();
    eng::Time::SetTimeScale(0.0f); // the save-me freeze: scaled time stands still
    Advance(9.5);
    AdsUtility::showAd(0);
    EXPECT_EQ(Fake().interstitialShows, 0) << "9.5 s is within the delay";
    Advance(1.0);
    AdsUtility::showAd(0);
    EXPECT_EQ(Fake().interstitialShows, 1) << "10.5 s of real time have passed while the game stood still";
    EXPECT_DOUBLE_EQ(eng::Time::timeAsDouble(), 0.0);
}

TEST_F(AdsTest, AMissingVideoIsLoggedAndLoadedForTheNextPress) {
    Fake().SetFill(false);
    Provider().InitializeAds();
    ASSERT_EQ(Fake().status().rewarded, AdState::None);
    Fake().SetFill(true);
    const int loadsBefore = Fake().rewardedLoads;
    Provider().showVideoAd(0);
    EXPECT_TRUE(eng::Log::Contains("Rewarded Video ad not loaded"));
    EXPECT_EQ(Fake().rewardedLoads, loadsBefore + 1);
    EXPECT_EQ(Fake().status().rewarded, AdState::Loaded) << "nothing is shown by the press that found none";
    Provider().showVideoAd(0);
    EXPECT_EQ(Fake().status().rewarded, AdState::Showing);
}

TEST_F(AdsTest, ARewardFromAnotherThreadOnlyRaisesTheFlag) {
    Provider().InitializeAds();
    Provider().showVideoAd(1);
    ASSERT_EQ(Fake().status().rewarded, AdState::Showing);
    const auto logBefore = eng::Log::Lines().size();
    std::thread earned([sdk = sdk_] { sdk->onRewardEarned(); });
    earned.join();
    EXPECT_FALSE(Provider().FreeCoinsScriptBool.load()) << "the video is still up";
    std::thread closed([sdk = sdk_] { sdk->onRewardedClosed(); });
    closed.join();
    EXPECT_TRUE(Provider().FreeCoinsScriptBool.load());
    EXPECT_FALSE(Provider().SaveMeScriptBool.load());
    EXPECT_EQ(Fake().status().rewarded, AdState::Showing) << "the video's own state is the SDK's business";
    EXPECT_EQ(eng::Log::Lines().size(), logBefore);
}

TEST_F(AdsTest, AClosedInterstitialRequestsTheNextOneInTheNextFrame) {
    eng::RemoteConfig::Activate({{"AdDelay", 0.0}}); // as fetched: the start of the remote settings resets the default
    Provider().InitializeAds();
    Frames(1);
    AdsUtility::showAd(0);
    ASSERT_EQ(Fake().status().interstitial, AdState::Showing);
    std::string why;
    ASSERT_TRUE(Fake().CloseShowing(why)) << why;
    EXPECT_EQ(Fake().status().interstitial, AdState::None) << "the listener only notes the close";
    Frames(1);
    EXPECT_EQ(Fake().status().interstitial, AdState::Loaded);
}

TEST_F(AdsTest, NothingLoadsOrShowsBeforeTheAdsAreInitialized) {
    eng::RemoteConfig::Activate({{"AdDelay", 0.0}}); // as fetched: the start of the remote settings resets the default
    Frames(2);
    Provider().ShowBanner1();
    AdsUtility::showAd(0);
    Provider().showVideoAd(0);
    Frames(2);
    const AdsStatus s = Fake().status();
    EXPECT_FALSE(s.initialized);
    EXPECT_EQ(s.banner, BannerState::Hidden);
    EXPECT_EQ(s.interstitial, AdState::None);
    EXPECT_EQ(s.rewarded, AdState::None);
    EXPECT_FALSE(Provider().SaveMeScriptBool.load());
}

TEST_F(AdsTest, ASecondServiceDestroysItselfAndTheFirstSurvivesSceneLoads) {
    AdsProvider* first = AdsProvider::instance.Get();
    eng::GameObject& made = eng::GameObject::Create("AdsProvider");
    const eng::Ref<eng::GameObject> second(&made);
    made.AddComponent<AdsProvider>();
    Frames(1);
    EXPECT_EQ(AdsProvider::instance.Get(), first);
    EXPECT_FALSE(second);
    EXPECT_EQ(first->gameObject().scene(), &eng::SceneManager::PersistentScene());
    // The copy's end must leave the live service connected to its rewards.
    first->InitializeAds();
    eng::GameObject& late = eng::GameObject::Create("AdsProvider");
    late.AddComponent<AdsProvider>();
    Frames(1);
    first->showVideoAd(0);
    std::string why;
    ASSERT_TRUE(Fake().FinishRewarded(why)) << why;
    ASSERT_TRUE(Fake().CloseShowing(why)) << why;
    EXPECT_TRUE(first->SaveMeScriptBool.load());
}

TEST_F(AdsTest, WithNoSdkAtAllEveryRequestDoesNothing) {
    eng::AdsSdk::Use(nullptr);
    Provider().InitializeAds();
    Provider().ShowBanner1();
    Provider().hideBanner();
    AdsUtility::showAd(1);
    Provider().showVideoAd(2);
    Frames(2);
    EXPECT_TRUE(eng::Log::Contains("Rewarded Video ad not loaded"));
    EXPECT_FALSE(Provider().DoubleCoinsScript.load());
}

} // namespace

namespace {
TEST_F(AdsTest, NoInterstitialShowsOverAMovingRunButOneMayOverAFrozenOne) {
    eng::RemoteConfig::Activate({{"AdDelay", 0.0}});
    Provider().InitializeAds();
    eng::SceneManager::Register("Game Play", [](eng::Scene&) {});
    eng::SceneManager::LoadSceneNow("Game Play");
    Frames(1);
    MyGame::gameState = MyGame::GameState::Playing;
    AdsUtility::showAd(0);
    EXPECT_EQ(Fake().interstitialShows, 0) << "held back while the run moves";
    eng::Time::SetTimeScale(0.0f); // the pause menu is up
    AdsUtility::showAd(3);
    EXPECT_EQ(Fake().interstitialShows, 1);
}
} // namespace

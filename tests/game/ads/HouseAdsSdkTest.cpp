// The house ads the window shows: loading time, the interstitial's late close button, the rewarded
// video's countdown and its reward, and a full-screen ad keeping taps from the game below.
#include "tests/game/ads/AdsFixture.h"

#include "engine/object/SceneManager.h"
#include "engine/services/RemoteConfig.h"
#include "game/ads/HouseAdsSdk.h"

#include <tuple>

#include "engine/ui/UiBuild.h"

namespace {

// Notes whether the game saw a press in the frame.
class PressProbe : public eng::Behaviour {
public:
    // Counts a press in the frame where GetMouseButtonDown reports it, so the tap test can compare
    // totals before and after the ad instead of watching single frames.
    int presses = 0;
    void Update() override { presses += eng::Input::GetMouseButtonDown() ? 1 : 0; }
};

// SetUp leaves the house SDK installed, its view built, the interstitial delay at 0 and the first
// loads finished, so a test can show an interstitial or a video in its opening line.
class HouseAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        house_ = std::make_shared<HouseAdsSdk>();
        UseSdk(house_);
        HouseAdsSdk::BuildView();
        eng::RemoteConfig::Activate({{"AdDelay", 0.0}}); // as fetched: the start of the remote settings resets the default
        Provider().InitializeAds();
        // The extra 0.05 s takes the clock past the end of the loads that InitializeAds began.
        // Without this wait the tests that show an ad at once would find it still loading.
        Advance(HouseAdsSdk::kLoadSeconds + 0.05);
    }
    static bool Active(std::string_view name) { return eng::UIRouter::FindWidget(name) != nullptr; }
    // Gives "(none)" when the countdown is not on screen, so a failed comparison prints a readable
    // text instead of reading through a null pointer.
    static std::string CountdownText() {
        eng::GameObject* g = eng::UIRouter::FindWidget("AdCountdown");
        return g ? g->GetComponent<eng::Text>()->text : std::string("(none)");
    }
    // Kept here as well as handed to the provider, because tests read status() and call
    // CloseShowing() on the SDK itself.
    std::shared_ptr<HouseAdsSdk> house_;
};

TEST_F(HouseAdsTest, ABannerShowsOnlyOnceItHasLoadedAndHidesOnRequest) {
    Provider().ShowBanner1();
    Frames(1);
    EXPECT_EQ(house_->status().banner, BannerState::Loading);
    EXPECT_FALSE(Active("AdBanner"));
    // The banner's load begins with ShowBanner1, not in SetUp. One frame of it has passed already,
    // so another full kLoadSeconds carries it over the end.
    Advance(HouseAdsSdk::kLoadSeconds);
    EXPECT_TRUE(Active("AdBanner"));
    const eng::Rect r = eng::UIRouter::FindWidget("AdBanner")->GetComponent<eng::RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(r.y + r.h, eng::Canvas::kHeight) << "a strip along the top";
    EXPECT_FLOAT_EQ(r.w, eng::Canvas::kWidth);
    Provider().hideBanner();
    Frames(1);
    EXPECT_FALSE(Active("AdBanner"));
}

TEST_F(HouseAdsTest, WithoutFillNothingLoads) {
    house_->SetFill(false);
    Provider().ShowBanner1();
    Provider().showVideoAd(0); // Initialize's video was there; this one shows it
    std::string why;
    // A video may be closed straight away, unlike the interstitial, so no time has to pass first.
    // If the close is refused, why holds the reason for the failure message.
    ASSERT_TRUE(house_->CloseShowing(why)) << why;
    Provider().showVideoAd(0); // none left: a load starts and finds no fill
    Advance(1.0);
    // A load without fill falls back to Hidden or None and does not hang in Loading.
    EXPECT_EQ(house_->status().banner, BannerState::Hidden);
    EXPECT_EQ(house_->status().rewarded, AdState::None);
    EXPECT_FALSE(Active("AdBanner"));
}

TEST_F(HouseAdsTest, TheInterstitialCannotBeClosedBeforeItsTimeAndThenLoadsTheNext) {
    Provider().ShowInterstitialAd();
    Frames(1);
    ASSERT_TRUE(Active("AdInterstitial"));
    // One frame and 1.4 s are still short of the 1.5 s limit; the 0.15 s further down brings the
    // total past 1.55 s.
    Advance(HouseAdsSdk::kCloseAfterSeconds - 0.1);
    EXPECT_FALSE(Active("AdClose")) << "no close button before 1.5 s";
    std::string why;
    EXPECT_FALSE(house_->CloseShowing(why)) << "nor a close by any other way";
    EXPECT_NE(why.find("can be closed in"), std::string::npos) << why;
    Advance(0.15);
    ASSERT_TRUE(Click("AdClose"));
    EXPECT_FALSE(Active("AdInterstitial"));
    Advance(HouseAdsSdk::kLoadSeconds + 0.05);
    EXPECT_EQ(house_->status().interstitial, AdState::Loaded) << "the service asked for the next one";
}

TEST_F(HouseAdsTest, AFullScreenAdKeepsTapsFromTheGame) {
    auto& probe = eng::GameObject::Create("Probe").AddComponent<PressProbe>();
    // A screen of the game that also outlives scene loads, made after the ads' canvas: the
    // canvases' order, not the order of making, decides who is on top.
    eng::GameObject& menu = eng::GameObject::Create("MenuCanvas");
    menu.AddComponent<eng::Canvas>();
    eng::GameObject::DontDestroyOnLoad(menu);
    eng::GameObject& play = eng::GameObject::Create("PlayButton", &menu.transform());
    auto& rect = play.AddComponent<eng::RectTransform>();
    // The taps at (360, 200) have to land outside this square, or they would count as plays and
    // not as taps on the open game.
    rect.sizeDelta = {400, 400};
    int plays = 0;
    play.AddComponent<eng::Button>().AddListener([&] { ++plays; });
    // The button and the probe are both proven to work before the ad goes up, so totals that stay
    // the same afterwards can be put down to the ad.
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_EQ(plays, 1);
    eng::Input::QueuePointerDown({360, 200});
    Frames(1);
    eng::Input::QueuePointerUp({360, 200});
    Frames(1);
    ASSERT_EQ(probe.presses, 1) << "with no ad up the game sees a tap beside its buttons";
    Provider().ShowInterstitialAd();
    Frames(1);
    eng::Input::QueuePointerDown({360, 200});
    Frames(1);
    eng::Input::QueuePointerUp({360, 200});
    Frames(1);
    EXPECT_EQ(probe.presses, 1) << "the card took the tap";
    // Click still reports true here though the listener does not run, so the count of plays is the
    // real check.
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_EQ(plays, 1) << "the button under the card stays untouched";
}

TEST_F(HouseAdsTest, TheVideoCountsDownAndEarnsItsRewardAtZero) {
    Provider().showVideoAd(1);
    Frames(1);
    EXPECT_EQ(CountdownText(), "Reward in 5 s");
    EXPECT_TRUE(Active("AdHint"));
    EXPECT_EQ(eng::UIRouter::FindWidget("AdClose")->GetComponentInChildren<eng::Text>()->text, "Skip");
    Advance(2.5);
    EXPECT_EQ(CountdownText(), "Reward in 3 s");
    EXPECT_FALSE(Provider().FreeCoinsScriptBool.load());
    Advance(2.5);
    EXPECT_EQ(CountdownText(), "Reward earned!");
    EXPECT_TRUE(house_->rewardEarned());
    EXPECT_FALSE(Active("AdHint"));
    EXPECT_EQ(eng::UIRouter::FindWidget("AdClose")->GetComponentInChildren<eng::Text>()->text, "Close");
    Advance(4.0); // the card left up after its reward
    EXPECT_TRUE(Active("AdRewarded"));
    EXPECT_FALSE(Provider().FreeCoinsScriptBool.load()) << "nothing is granted while the video is up";
    ASSERT_TRUE(Click("AdClose"));
    EXPECT_FALSE(Active("AdRewarded"));
    EXPECT_TRUE(Provider().FreeCoinsScriptBool.load()) << "the close grants the earned reward";
    Provider().FreeCoinsScriptBool = false; // the screen's poll took it
    Advance(1.0);
    EXPECT_FALSE(Provider().FreeCoinsScriptBool.load()) << "one reward per video";
}

TEST_F(HouseAdsTest, AVideoClosedEarlyGrantsNothing) {
    Provider().showVideoAd(0);
    Advance(2.0);
    ASSERT_TRUE(Click("AdClose")) << "the video can be skipped";
    EXPECT_FALSE(Active("AdRewarded"));
    // A whole video length passes after the close, which shows that the countdown ended with the
    // ad and does not run on unseen to grant the reward late.
    Advance(HouseAdsSdk::kVideoSeconds);
    EXPECT_FALSE(Provider().SaveMeScriptBool.load());
}

TEST_F(HouseAdsTest, AnInterstitialsButtonsAvoidTheScreensAndATapAsItAppearsDoesNothingOnIt) {
    for (const char* key : {"brindlemoorUrl", "quessawayUrl"}) eng::Settings::Set(key, "https://ads.example/page");
    eng::Settings::Set("rateAppUrlPrefix", "https://ads.example/app/");
    // A game-over screen's MENU where the card's call-to-action is drawn, and a button at the top
    // right where its close button is.
    eng::GameObject& screen = eng::GameObject::Create("GameOverCanvas");
    screen.AddComponent<eng::Canvas>();
    int menus = 0;
    for (const auto& [name, anchor, offset] : {std::tuple{"MENU", eng::Vec2{0.5f, 0.0f}, eng::Vec2{0, 150}},
                                              std::tuple{"SETTINGS", eng::Vec2{1.0f, 1.0f}, eng::Vec2{-80, -60}}}) {
        eng::GameObject& b = ui::Widget(screen.transform(), name, anchor, offset, {300, 110});
        b.AddComponent<eng::Button>().AddListener([&] { ++menus; });
    }
    const auto rectOf = [](std::string_view n) {
        return eng::UIRouter::FindWidget(n)->GetComponent<eng::RectTransform>()->CanvasRect();
    };
    const eng::Vec2 menuAt = rectOf("MENU").center();

    eng::Input::QueuePointerDown(menuAt); // the player's finger is on its way down to MENU
    Frames(1);
    Provider().ShowInterstitialAd();
    Frames(1);
    eng::Input::QueuePointerUp(menuAt);
    Frames(1);
    EXPECT_EQ(menus, 0) << "a press begun before the card came does nothing under it";
    EXPECT_TRUE(eng::UrlOpener::Recorded().empty()) << "nor on it";

    Advance(HouseAdsSdk::kCloseAfterSeconds + 0.1);
    ASSERT_TRUE(Active("AdInstall") && Active("AdClose"));
    const auto overlap = [](const eng::Rect& a, const eng::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const char* mine : {"AdInstall", "AdClose"})
        for (const char* theirs : {"MENU", "SETTINGS"})
            EXPECT_FALSE(overlap(rectOf(mine), rectOf(theirs))) << mine << " sits on " << theirs;
    ASSERT_TRUE(Click("AdInstall"));
    EXPECT_EQ(eng::UrlOpener::Recorded().size(), 1u) << "a tap well after the card came is the card's";
}

TEST_F(HouseAdsTest, ATapWithinAMomentOfTheCardDoesNothingOnIt) {
    eng::Settings::Set("brindlemoorUrl", "https://ads.example/page");
    Provider().ShowInterstitialAd();
    Frames(1);
    ASSERT_TRUE(Click("AdInstall")) << "pressed a frame after the card came";
    EXPECT_TRUE(eng::UrlOpener::Recorded().empty());
    Advance(AdsModel::kTapGuardSeconds);
    ASSERT_TRUE(Click("AdInstall"));
    EXPECT_EQ(eng::UrlOpener::Recorded().size(), 1u);
}

TEST_F(HouseAdsTest, TheAdsDrawAboveEverySceneAndOutliveItsLoads) {
    // No scene is loaded here; the test checks the two causes instead: a home in the persistent
    // scene, which survives loads, and a sorting order above 0.
    eng::GameObject* canvas = eng::GameObject::Find("AdCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->scene(), &eng::SceneManager::PersistentScene());
    EXPECT_GT(canvas->GetComponent<eng::Canvas>()->sortingOrder, 0);
}

} // namespace

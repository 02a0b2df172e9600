// The ads utility's links out of the game, the exit dialog through the native bridge, and the
// scene components that ask for banners and open the other games' pages.
#include "tests/game/ads/AdsFixture.h"

#include <gmock/gmock.h>

#include "engine/base/Log.h"
#include "engine/services/App.h"
#include "engine/services/RemoteConfig.h"
#include "game/ads/AdsController.h"
#include "game/ads/AdsUtility.h"
#include "game/ads/CreateBannerAd.h"
#include "game/ads/DesktopNativeUtility.h"

namespace {

using ::testing::ElementsAre;

// Each byte outside letters, digits and "-_.~" becomes "%" and two upper-case hex digits. A space
// gives "%20" and not the "+" of form encoding, so a literal "+" has to come out as "%2B". The
// work is done on UTF-8 bytes, not characters: "ü" is the two bytes C3 BC and gives "%C3%BC",
// while "日" is three bytes and gives three escapes.
TEST(AdsUtilityEscape, FormStyleWithSpacesAsPercentTwenty) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"Please Type Your Feedback Below", "Please%20Type%20Your%20Feedback%20Below"},
        {"a+b", "a%2Bb"},
        {"fish & chips", "fish%20%26%20chips"},
        {"why?", "why%3F"},
        {"k=v", "k%3Dv"},
        {"a/b", "a%2Fb"},
        {"Issues With:", "Issues%20With%3A"},
        {"Grüße 日本", "Gr%C3%BC%C3%9Fe%20%E6%97%A5%E6%9C%AC"},
        {"safe-_.~09AZaz", "safe-_.~09AZaz"},
        {"100%", "100%25"},
        {"line\nbreak", "line%0Abreak"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdsUtility::MyEscapeURL(c.text), c.escaped) << '"' << c.text << '"';
}

// The platform name is part of the subject, so it is fixed first. With an empty address the link
// goes straight from "mailto:" to "?subject=", and the subject and the body keep their order.
TEST(AdsUtilityFeedback, TheLinkKeepsItsPartsInOrderAlsoWithoutAnAddress) {
    eng::App::SetPlatformName("Linux");
    struct Case {
        const char* address;
        const char* link;
    };
    const Case cases[] = {
        {"support@meadowrun.example",
         "mailto:support@meadowrun.example?subject=Issues%20With%3A%20Meadow%20Run%20Platform%3A%20Linux"
         "&body=Please%20Type%20Your%20Feedback%20Below"},
        {"", "mailto:?subject=Issues%20With%3A%20Meadow%20Run%20Platform%3A%20Linux"
             "&body=Please%20Type%20Your%20Feedback%20Below"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdsUtility::FeedbackLink(c.address), c.link);
}

TEST_F(AdsTest, FeedbackAndRatingOpenTheirLinks) {
    eng::App::SetPlatformName("Headless");
    eng::Settings::Set("rateAppUrlPrefix", "https://store.meadowrun.example/app/");
    AdsUtility::sendFeedbackEmail("help@meadowrun.example");
    AdsUtility::openRateApp();
    const auto opened = eng::UrlOpener::Recorded();
    ASSERT_EQ(opened.size(), 2u);
    // A search that may only match at position 0 returns 0 exactly when the link starts with this
    // text. The body after it is left to the link test above.
    EXPECT_EQ(opened[0].rfind("mailto:help@meadowrun.example?subject=Issues%20With%3A%20Meadow%20Run%20Platform%3A%20Headless&body=", 0), 0u)
        << opened[0];
    // Prefix and identifier are joined with nothing between them, so the setting itself has to end
    // in the slash.
    EXPECT_EQ(opened[1], "https://store.meadowrun.example/app/" + eng::App::identifier());
    // AdsTest's own set-up and tear-down do not touch the platform name, so it is put back here
    // for the tests that follow.
    eng::App::SetPlatformName("Linux");
}

// The fixture resets the settings, so no prefix is set here. The log line names the missing key,
// and no half-built link reaches the opener.
TEST_F(AdsTest, RatingWithoutAnAddressOpensNothingAndSaysWhy) {
    AdsUtility::openRateApp();
    EXPECT_TRUE(eng::UrlOpener::Recorded().empty());
    EXPECT_TRUE(eng::Log::Contains("\"rateAppUrlPrefix\" is empty"));
}

TEST_F(AdsTest, HidingTheBannerLogsAndNeverFails) {
    Provider().InitializeAds();
    Provider().ShowBanner1();
    ASSERT_EQ(Fake().status().banner, BannerState::Showing);
    AdsUtility::hideBigBanner();
    EXPECT_EQ(Fake().status().banner, BannerState::Hidden);
    eng::GameObject::Destroy(&Provider().gameObject());
    // ElementsAre compares the whole log, so the lines of the earlier calls have to go first. What
    // remains is one line for each of the two calls, both made after the provider's object was
    // given up for destruction.
    eng::Log::Clear();
    EXPECT_NO_THROW(AdsUtility::hideBanner());
    EXPECT_NO_THROW(AdsUtility::hideBigBanner());
    EXPECT_THAT(eng::Log::Lines(), ElementsAre("Hiding Banner in Utils.", "Hiding Banner in Utils."));
}

// Three exit requests walk the three states of the bridge: no plug-in, a plug-in without a dialog,
// and a plug-in with one. A failed native call must not stop the interstitial that follows it.
TEST_F(AdsTest, TheExitAdOpensTheGamesExitDialogThenAsksForAnInterstitial) {
    eng::RemoteConfig::Activate({{"AdDelay", 0.0}}); // as fetched: the start of the remote settings resets the default
    Provider().InitializeAds();
    Frames(1);
    AdsUtility::showExitAd();
    EXPECT_TRUE(eng::Log::Contains("Native call org.meadowrun.game.NativeUtility.showExitDialog() failed"))
        << "no plug-in registered: one line, and the ad still comes";
    // This interstitial is left open, so the later calls in this test are judged by the log and
    // the dialog count and not by further shows.
    EXPECT_EQ(Fake().interstitialShows, 1);

    DesktopNativeUtility::Register();
    AdsUtility::showExitAd();
    EXPECT_TRUE(eng::Log::Contains("No exit dialog is offered on this screen"));
    int opened = 0;
    DesktopNativeUtility::exitDialog = [&] { ++opened; };
    AdsUtility::showExitAd();
    // The callback is static and holds a reference to the local "opened", so it must be cleared
    // before this test returns.
    DesktopNativeUtility::exitDialog = nullptr;
    EXPECT_EQ(opened, 1);
}

// The request comes from enabling the component, so adding it to an active object already counts,
// with no frame run in between. The fake counts each request before handling it, even while a
// banner is showing: 1 for the panel, 2 after it is switched off and on, 3 for the controller and
// 4 for the explicit show. Hiding adds nothing.
TEST_F(AdsTest, ControllerAndBannerComponentsRequestABannerEachTimeTheyAreEnabled) {
    Provider().InitializeAds();
    eng::GameObject& panel = eng::GameObject::Create("Panel");
    panel.AddComponent<CreateBannerAd>();
    EXPECT_EQ(Fake().bannerRequests, 1);
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_EQ(Fake().bannerRequests, 2);

    eng::GameObject& menu = eng::GameObject::Create("Menu");
    auto& controller = menu.AddComponent<AdsController>();
    EXPECT_EQ(AdsController::instance.Get(), &controller);
    EXPECT_EQ(Fake().bannerRequests, 3);
    controller.HideSmartBanner();
    EXPECT_EQ(Fake().status().banner, BannerState::Hidden);
    controller.ShowSmartBanner();
    EXPECT_EQ(Fake().bannerRequests, 4);
}

// Each button reads its own settings key. The fixture puts the opener in record mode, so the pages
// are only noted, in the order of the presses.
TEST_F(AdsTest, ThePromotionButtonsOpenTheOtherGamesPages) {
    eng::Settings::Set("brindlemoorUrl", "https://store.meadowrun.example/app/brindlemoor");
    eng::Settings::Set("quessawayUrl", "https://store.meadowrun.example/app/quessaway");
    auto& controller = eng::GameObject::Create("Menu").AddComponent<AdsController>();
    controller.Brindlemoor();
    controller.Quessaway();
    EXPECT_THAT(eng::UrlOpener::Recorded(), ElementsAre("https://store.meadowrun.example/app/brindlemoor",
                                                        "https://store.meadowrun.example/app/quessaway"));
}

} // namespace

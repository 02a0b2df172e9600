// The advertising side of a session: the `ads` script commands and dump key over the fake, the
// shipped settings file, and `--set`.
#include "app/AdsFake.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptInterpreter.h"
#include "engine/object/SceneManager.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "game/ads/AdsProvider.h"
#include "game/core/MyGame.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "engine/ui/Widgets.h"
#include "engine/prefs/Prefs.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Runs a headless session over AdsFake and drives it with script text. Tests act on AdsProvider
// directly and read the outcome from the dumps, so both ends of the path are covered.
class AdsSession : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The fake goes in before the session begins, because the advertising service exists from
        // the session's start.
        eng::AdsSdk::Use(ads_);
        HeadlessRunner::BeginSession(1);
        eng::SceneManager::LoadSceneNow("Game Play"); // the session opens on the splash
        BlockManager::instance->testBlocks = {&EmptyBlock()};
        eng::Log::TakeNew();
    }
    void TearDown() override {
        // The reverse of SetUp: the game is torn down while the fake is still installed.
        GameTest::TearDown();
        eng::AdsSdk::Use(nullptr);
    }
    // Runs a script and returns its dumps in order. The output must be one JSON object per line,
    // as parsing throws on anything else. Each call makes a new interpreter, but ads_ and err_
    // carry over, so ad state and complaints add up within a test.
    std::vector<json> Run(std::string_view script) {
        std::ostringstream out;
        ScriptInterpreter interpreter(1.0 / 60.0, out, err_, *ads_);
        EXPECT_EQ(interpreter.RunText(script), 0) << err_.str();
        std::vector<json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            dumps.push_back(json::parse(line));
            // Parsed a second time because plain json sorts its keys, while ordered_json keeps
            // them as written. Both key members describe the latest dump, and "track" must be
            // present with a key after it.
            const auto ordered = nlohmann::ordered_json::parse(line);
            lastKey_ = std::prev(ordered.end()).key();
            afterTrack_ = std::next(ordered.find("track")).key();
        }
        return dumps;
    }
    std::string lastKey_, afterTrack_;
    // The expected "ads" object once InitializeAds has run; the state before that is spelled out
    // in the test.
    static json Ads(const std::string& banner, const std::string& interstitial, const std::string& rewarded) {
        return {{"initialized", true}, {"banner", banner}, {"interstitial", interstitial}, {"rewarded", rewarded}};
    }

    std::shared_ptr<AdsFake> ads_ = std::make_shared<AdsFake>();
    std::ostringstream err_;
};

TEST_F(AdsSession, ScriptsPlayTheViewerAndTheDumpSaysWhatIsOnScreen) {
    ASSERT_TRUE(AdsProvider::instance) << "the session has its advertising service before any scene asks";
    auto d = Run("dump\n");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["ads"], json({{"initialized", false}, {"banner", "hidden"}, {"interstitial", "none"},
                                 {"rewarded", "none"}}));
    EXPECT_EQ(afterTrack_, "ads") << "the ads came right after the track";
    EXPECT_EQ(lastKey_, "menu") << "the newest key comes last";

    eng::RemoteConfig::Activate({{"AdDelay", 0.0}}); // as fetched: the start of the remote settings resets the default
    AdsProvider& ads = *AdsProvider::instance;
    ads.InitializeAds();
    ads.ShowBanner1();
    ads.showVideoAd(2);
    d = Run("dump\nads reward\ndump\nads close\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["ads"], Ads("showing", "loaded", "showing"));
    EXPECT_EQ(d[1]["ads"], Ads("showing", "loaded", "showing")) << "an earned video stays up until it is closed";
    EXPECT_EQ(d[2]["ads"], Ads("showing", "loaded", "loaded")) << "the next video loaded while this one played";
    EXPECT_TRUE(ads.DoubleCoinsScript.load());

    ads.DoubleCoinsScript = false;
    ads.showVideoAd(2); // the next video was loaded behind the last one: one press shows it
    ads.ShowInterstitialAd(); // a video is on screen: the interstitial waits
    d = Run("ads close\ndump\n");
    EXPECT_EQ(d[0]["ads"], Ads("showing", "loaded", "loaded"));
    EXPECT_FALSE(ads.DoubleCoinsScript.load()) << "a video closed before its end grants nothing";

    Run("frames 1\n"); // the refused request above still set the interstitial clock
    ads.ShowInterstitialAd();
    d = Run("dump\nads close\ndump\nframes 1\nads fill off\ndump\nads reward\nads close\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["ads"], Ads("showing", "showing", "loaded"));
    EXPECT_EQ(d[1]["ads"], Ads("showing", "none", "loaded"));
    EXPECT_EQ(d[2]["ads"], Ads("showing", "loaded", "loaded")) << "the next interstitial, a frame after the close";
    EXPECT_NE(err_.str().find("ads reward: no rewarded video is showing"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("ads close: no interstitial or rewarded video is showing"), std::string::npos);
    EXPECT_FALSE(ads_->fill());
}

TEST_F(AdsSession, TheFakesVideoEarnsAtTheEndOfItsCountdownAndWaitsForTheCloseToGrant) {
    eng::RemoteConfig::Activate({{"AdDelay", 0.0}});
    AdsProvider& ads = *AdsProvider::instance;
    ads.InitializeAds();
    ads.showVideoAd(1);
    Run("wait 4.9\n");
    EXPECT_FALSE(ads_->rewardEarned()) << "4.9 s into a 5 s video";
    const auto d = Run("wait 4\ndump\n");
    EXPECT_TRUE(ads_->rewardEarned());
    EXPECT_EQ(d.at(0)["ads"]["rewarded"], "showing") << "earned, and still up: the player closes it";
    EXPECT_FALSE(ads.FreeCoinsScriptBool.load()) << "nothing is granted under the video";
    Run("ads close\n");
    EXPECT_TRUE(ads.FreeCoinsScriptBool.load());
}

TEST_F(AdsSession, UnderTheFakesVideoNoTapReachesTheRunAndTheRevivesAtTheClose) {
    eng::RemoteConfig::Activate({{"AdDelay", 0.0}});
    AdsProvider::instance->InitializeAds();
    Run("tap 360 640\nframes 30\n");
    GameManager::instance->GameIsOver();
    Run("frames 1\nclick SaveMe_Video\nframes 1\nclick CancelBtn\nwait 6\n");
    EXPECT_TRUE(GameManager::instance->rewadedVideoPanel->activeSelf()) << "the NO under the video was not pressed";
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "earned, still up: the run waits";
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Playing);
    Run("ads close\nframes 2\n");
    EXPECT_FALSE(GameManager::instance->rewadedVideoPanel->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// Every text and control of the screens that are up, on a canvas that lays out below the banner's
// strip: the names of those that reach into the strip.
std::vector<std::string> UnderTheBanner() {
    std::vector<std::string> covered;
    const float stripBottom = eng::Canvas::kHeight - AdsModel::kBannerHeight;
    eng::SceneManager::ForEachObject([&](eng::GameObject& g) {
        if (!g.activeInHierarchy() || !(g.GetComponent<eng::Text>() || g.GetComponent<eng::Button>())) return;
        const auto* rect = g.GetComponent<eng::RectTransform>();
        if (!rect) return;
        for (const eng::Transform* t = &g.transform(); t; t = t->parent())
            if (const auto* c = t->gameObject().GetComponent<eng::Canvas>(); c && c->ownsTopStrip) return;
        const eng::Rect r = rect->CanvasRect();
        // Full-screen layers that only swallow presses between their widgets reach the top edge by
        // design; what they hold is what the player reads and taps.
        const bool layer = r.h >= stripBottom - 1.0f && !g.GetComponent<eng::Text>();
        // A row parked past the top edge until it pops down (the daily word's) is off screen anyway.
        const bool parked = r.y + r.h > eng::Canvas::kHeight + 0.5f;
        if (!layer && !parked && r.y + r.h > stripBottom + 0.5f) covered.push_back(g.name);
    });
    return covered;
}

TEST_F(AdsSession, WhileABannerShowsNoScreenPutsACounterOrAControlUnderIt) {
    eng::Prefs::SetInt("GDRPEnable", 1);
    eng::Prefs::SetInt("ConsentValue", 2);
    AdsProvider& ads = *AdsProvider::instance;
    ads.InitializeAds();
    const std::string screens[] = {"Game Play", "Main Menu"};
    for (const std::string& scene : screens) {
        SCOPED_TRACE(scene);
        eng::SceneManager::LoadSceneNow(scene);
        if (scene == "Game Play") BlockManager::instance->testBlocks = {&EmptyBlock()};
        Run("frames 2\n");
        ads.ShowBanner1();
        ASSERT_EQ(ads_->status().banner, BannerState::Showing);
        EXPECT_EQ(UnderTheBanner(), std::vector<std::string>{});
        if (scene == "Game Play") {
            Run("tap 360 640\nframes 30\n"); // the run's HUD
            EXPECT_EQ(UnderTheBanner(), std::vector<std::string>{});
            GameManager::instance->GameIsOver();
            Run("frames 2\nclick CancelBtn\nwait 1.5\n"); // the game-over screen and its missions
            ASSERT_TRUE(eng::UIRouter::FindWidget("GameOverScreen"));
            EXPECT_EQ(UnderTheBanner(), std::vector<std::string>{});
        }
    }
    ads.hideBanner();
    EXPECT_EQ(eng::Canvas::topStrip(), 0.0f) << "with the banner gone the screens have the whole height again";
}

TEST(ShippedSettings, EveryAddressLoadsAndMayBeOpened) {
    // Settings are global, so they are reset before and after; otherwise values would leak between
    // tests.
    eng::Settings::Reset();
    std::string error;
    ASSERT_TRUE(eng::Settings::Load(HeadlessRunner::SettingsPath(), error)) << error;
    const std::array<const char*, 7> links = {"rateAppUrlPrefix", "brindlemoorUrl",   "quessawayUrl",
                                              "developerPageUrl", "privacyPolicyUrl", "privacyTextUrl",
                                              "remoteSettingsUrl"};
    for (const char* key : links) {
        SCOPED_TRACE(key);
        const std::string url = eng::Settings::Get(key);
        EXPECT_EQ(eng::UrlOpener::Refusal(url), "") << url;
        // The slash is part of the match, so a link needs a path, or at least a closing slash,
        // after its host.
        EXPECT_NE(url.find(".example/"), std::string::npos) << "a reserved domain, never someone's real site";
    }
    // The setting holds the bare address; the scheme is added here as the check works on whole
    // links.
    EXPECT_EQ(eng::UrlOpener::Refusal("mailto:" + eng::Settings::Get("supportEmail")), "");
    eng::Settings::Reset();
}

TEST(SetOption, ReplacesAKnownSettingAndRefusesTyposAndBadForms) {
    struct Case {
        std::vector<std::string_view> args;
        bool parses;
    };
    // An empty value is allowed but an empty name is not, and the last case lacks the argument
    // that --set needs. These cases test the form alone.
    const Case cases[] = {
        {{"--set", "supportEmail=help@meadowrun.example"}, true},
        {{"--set", "privacyPolicyUrl=https://a.example/p?x=1&y=2"}, true},
        {{"--set", "supportEmail="}, true},
        {{"--set", "=value"}, false},
        {{"--set", "novalue"}, false},
        {{"--set"}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = HeadlessRunner::ParseOptions(c.args, error);
        // The message falls back to the first argument for the lone "--set", which has no second
        // one to print.
        EXPECT_EQ(o.has_value(), c.parses) << (c.args.size() > 1 ? c.args[1] : c.args[0]) << ": " << error;
    }

    std::string error;
    // The option may be repeated, and the second "=" inside the address must survive as part of
    // the value.
    const std::vector<std::string_view> args = {"--set", "privacyPolicyUrl=https://a.example/p?x=1&y=2", "--set",
                                                "supportEmail=help@meadowrun.example"};
    auto o = HeadlessRunner::ParseOptions(args, error);
    ASSERT_TRUE(o) << error;
    eng::Settings::Reset();
    ASSERT_TRUE(HeadlessRunner::LoadSettings(HeadlessRunner::SettingsPath(), *o, error)) << error;
    EXPECT_EQ(eng::Settings::Get("privacyPolicyUrl"), "https://a.example/p?x=1&y=2") << "only the first = splits";
    EXPECT_EQ(eng::Settings::Get("supportEmail"), "help@meadowrun.example");
    // rfind from position 0 tests for a prefix, so this asks for any https address and does not
    // pin the shipped one.
    EXPECT_EQ(eng::Settings::Get("quessawayUrl").rfind("https://", 0), 0u) << "the others stay as shipped";

    // Put straight into the options, past ParseOptions, to show that LoadSettings is what checks
    // names. This one differs from the real key only in the case of "URL" and is still refused.
    o->settings = {{"privacyPolicyURL", "https://a.example"}};
    EXPECT_FALSE(HeadlessRunner::LoadSettings(HeadlessRunner::SettingsPath(), *o, error));
    EXPECT_NE(error.find("no setting \"privacyPolicyURL\""), std::string::npos) << error;
    eng::Settings::Reset();
}

} // namespace

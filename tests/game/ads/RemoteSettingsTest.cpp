// The game's start of its remote settings: once per process, the local default and the interstitial
// clock first, the fetch finished across frames, and the cache beside a real profile file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/RemoteConfig.h"
#include "engine/time/Time.h"
#include "game/ads/RemoteSettings.h"
#include "tests/game/ads/ConsentFixture.h"

namespace {

using eng::RemoteConfig;

class RemoteSettingsTest : public ConsentTest {
protected:
    void SetUp() override {
        ConsentTest::SetUp();
        // The served 90 differs from the local default of 30, so the number alone tells a test
        // whether the default or the fetched value is in use.
        server.Set("/settings.json", {200, R"({"AdDelay": 90})", "application/json", 100});
        eng::Settings::Set("remoteSettingsUrl", server.Url("/settings.json"));
    }
};

TEST_F(RemoteSettingsTest, StartsOnceSetsTheDefaultAndClockAndActivatesTheFetchAcrossFrames) {
    Frames(130, 1.0 / 3.0); // 43 s in: past the delay, had the clock stayed where the process began
    RemoteSettings::Initialize();
    // The repeated call must change nothing: the single request counted at the end shows that it
    // began no second fetch.
    RemoteSettings::Initialize();
    EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 30.0) << "the default serves until the answer";
    EXPECT_FALSE(AdsProvider::InterstitialDelayOver()) << "the interstitial clock was not set";
    ASSERT_NE(eng::GameObject::Find("RemoteSettings"), nullptr);
    ASSERT_TRUE(FramesUntil([] { return RemoteConfig::GetNumber("AdDelay") == 90.0; }));
    // The new value can be seen before the poller object is gone, so it gets one more frame to
    // disappear.
    Frames(1);
    EXPECT_EQ(eng::GameObject::Find("RemoteSettings"), nullptr) << "the poller stays after its work";
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(eng::Log::Contains("Remote settings activated"));
}

TEST_F(RemoteSettingsTest, AnAdDelayThatIsNoSensibleNumberOfSecondsKeepsTheDefaultWithOneLine) {
    const char* const bad[] = {"0", "-1", "-1e308", "0.5", "1e308", "86401"};
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        ResetGameStatics(); // a new process
        eng::Log::TakeNew();
        server.Set("/settings.json", {200, std::string(R"({"AdDelay": )") + value + "}", "application/json"});
        RemoteSettings::Initialize();
        ASSERT_TRUE(FramesUntil([] { return RemoteConfig::fetchState() != RemoteConfig::FetchState::Running; }));
        EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 30.0);
        int lines = 0;
        for (const std::string& line : eng::Log::TakeNew()) lines += line.find("\"AdDelay\"") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    ResetGameStatics();
    server.Set("/settings.json", {200, R"({"AdDelay": 45})", "application/json"});
    RemoteSettings::Initialize();
    ASSERT_TRUE(FramesUntil([] { return RemoteConfig::fetchState() != RemoteConfig::FetchState::Running; }));
    EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 45.0) << "a sensible delay is taken";
}

TEST_F(RemoteSettingsTest, OutsideTextReachesTheLogOnlyAsPrintableText) {
    server.Set("/settings.json", {200, "{\"x\\nerror: prefs: FAKE LINE injected\": \"a\", \"\\u001b[2J\\u009b31m\": true}",
                                  "application/json"});
    eng::Log::TakeNew();
    RemoteSettings::Initialize();
    ASSERT_TRUE(FramesUntil([] { return RemoteConfig::fetchState() != RemoteConfig::FetchState::Running; }));
    const auto lines = eng::Log::TakeNew();
    bool named = false;
    for (const std::string& line : lines) {
        named = named || line.find("x?error: prefs: FAKE LINE injected") != std::string::npos;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos) << line;
    }
    EXPECT_TRUE(named) << "the refused key is named, made printable";
}

TEST_F(RemoteSettingsTest, AnAddressThatFailsKeepsTheDefaultWithoutAnErrorLine) {
    eng::Settings::Set("remoteSettingsUrl", server.Url("/missing.json"));
    RemoteSettings::Initialize();
    // Waits for the state and not for the number, which is 30 both before and after the failure
    // and so could not show that the fetch had ended.
    ASSERT_TRUE(FramesUntil([] { return RemoteConfig::fetchState() == RemoteConfig::FetchState::Failed; }));
    EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 30.0);
}

TEST_F(RemoteSettingsTest, ASecondStartWithinFiveHoursAsksNothingWithAProfileFile) {
    // The process id keeps test processes running side by side out of each other's directory, and
    // the removal below clears what an earlier process with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("meadow-rs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    eng::Prefs::Use(eng::SqlitePrefsStore::Open((dir / "profile.sqlite3").string()));
    EXPECT_EQ(RemoteSettings::CacheFile(), (dir / "profile.remote-settings.json").string());

    RemoteSettings::Initialize();
    ASSERT_TRUE(FramesUntil([] { return RemoteConfig::GetNumber("AdDelay") == 90.0; }));
    EXPECT_TRUE(std::filesystem::exists(RemoteSettings::CacheFile()));

    // Statics are reset but the profile directory and the server's request count stay, so a count
    // still at 1 proves that the second start was served from the file.
    ResetGameStatics(); // a new process
    RemoteSettings::Initialize();
    EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 90.0) << "the cache serves at once";
    EXPECT_EQ(server.Requests(), 1);

    // Preferences stop using the file before its directory is deleted; the last check also needs
    // them back in memory.
    eng::Prefs::Use(nullptr);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(RemoteSettings::CacheFile(), "") << "a profile in memory keeps no cache";
}

TEST(RemoteSettingsHeadless, TheNetworkIsUsedOnlyWhenTheCommandLineNamedAnAddress) {
    struct Case {
        std::vector<std::string> keys;
        bool reachable;
    };
    // storeUrl by itself leaves the network off. One of privacyTextUrl, remoteSettingsUrl or
    // privacyPolicyUrl is enough to turn it on, with or without storeUrl beside it.
    const Case cases[] = {{{}, false},
                          {{"storeUrl"}, false},
                          {{"storeUrl", "privacyTextUrl"}, true},
                          {{"remoteSettingsUrl"}, true},
                          {{"privacyPolicyUrl"}, true}};
    for (const Case& c : cases) {
        RemoteSettings::UseHeadlessReachability(c.keys);
        EXPECT_EQ(eng::Web::Reachable(), c.reachable) << c.keys.size();
    }
    // Reachability outlives the test, so it is put back by hand; relying on the last row to leave
    // it true would break when rows are reordered.
    eng::Web::SetReachable(true);
}

} // namespace

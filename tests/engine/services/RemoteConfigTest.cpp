// Remote settings fetched from a local server: a good document becomes current and is cached; a
// bad one changes nothing but one line; a fresh cache serves without a request, an old one does not.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Web.h"
#include "tests/EngineFixture.h"
#include "tests/engine/services/TestHttpServer.h"

namespace {

using eng::RemoteConfig;
using State = eng::RemoteConfig::FetchState;

// Gives each test its own local server and its own cache path in a temporary directory. The
// helpers cover the fetch cycle: Fetch builds the request, Finish polls it to an end state,
// WriteCache plants a cache of a chosen age, and LinesWith counts what was logged.
class RemoteConfigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(server.ok());
        // Reachability is static and one test here turns it off, so it is set again before each
        // test.
        eng::Web::SetReachable(true);
        RemoteConfig::Reset();
        // The process id and the test name keep test processes running side by side out of each
        // other's cache.
        dir = std::filesystem::temp_directory_path() /
              ("meadow-remote-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover cache could answer a fetch without a request. The directory is not created
        // again here, so a fetch that caches has to create it.
        std::filesystem::remove_all(dir);
        cache = (dir / "profile.remote-settings.json").string();
    }
    void TearDown() override {
        eng::Web::Shutdown();
        RemoteConfig::Reset();
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    // The cache is good for 5 hours and an answer may have at most 64 KiB; the age and size cases
    // below are chosen around these two limits.
    eng::RemoteFetch Fetch(const std::string& path) { return {server.Url(path), cache, 5 * 3600.0, 64 * 1024}; }
    // The fetch run to its end as frames would poll it.
    static State Finish(State s) {
        // Waits about ten seconds at most (2000 polls, 5 ms apart). A fetch that hangs comes back
        // as Running and fails the caller's check, while a state that is already final returns
        // without a poll.
        for (int i = 0; i < 2000 && s == State::Running; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            s = RemoteConfig::PollFetch();
        }
        return s;
    }
    static int LinesWith(const std::string& part) {
        int n = 0;
        for (const auto& l : eng::Log::Lines()) n += l.find(part) != std::string::npos;
        return n;
    }
    // A negative age puts fetchedAt in the future. The doubled braces are fmt's way of writing a
    // single one.
    void WriteCache(double ageSeconds, const std::string& url, const std::string& values) {
        std::filesystem::create_directories(dir);
        const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // fetch reads it.
        std::ofstream(cache) << fmt::format(R"({{"fetchedAt": {}, "url": "{}", "values": {}}})", now - ageSeconds, url, values);
    }

    TestHttpServer server;
    std::filesystem::path dir;
    std::string cache;
};

TEST_F(RemoteConfigTest, AGoodDocumentBecomesCurrentAndIsCachedAndOtherValuesAreNamedOnce) {
    RemoteConfig::SetDefault("AdDelay", 30);
    server.Set("/settings.json", {200, R"({"AdDelay": 45, "BannerTop": 1, "title": "x", "flag": true, "list": [1]})",
                                  "application/json"});
    EXPECT_EQ(RemoteConfig::StartFetch(Fetch("/settings.json")), State::Running);
    // No poll has run yet, so the default still stands.
    EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 30.0) << "nothing is current before the answer";
    EXPECT_EQ(Finish(State::Running), State::Activated);
    EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 45.0);
    EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("BannerTop"), 1.0);
    // The names come sorted, not in the order of the document, and true does not count as a
    // number.
    EXPECT_EQ(LinesWith("not numbers were ignored: \"flag\", \"list\", \"title\""), 1);
    EXPECT_TRUE(std::filesystem::exists(cache));
    EXPECT_EQ(std::filesystem::status(cache).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST_F(RemoteConfigTest, ABadAnswerChangesNothingButOneLine) {
    struct Case {
        const char* path;
        TestHttpServer::Answer answer;
    };
    // The sign-in page arrives with status 200, so the status alone does not make an answer good.
    // The array is valid JSON but not an object. The binary body gives its length because it
    // contains zero bytes, and the 80 KiB body is valid JSON that breaks just the size limit.
    const Case cases[] = {
        {"/html", {200, "<!DOCTYPE html><html><head><title>Sign in</title></head><body></body></html>", "text/html"}},
        {"/malformed", {200, R"({"AdDelay": 12,)"}},
        {"/array", {200, "[1, 2, 3]"}},
        {"/binary", {200, std::string("\x1f\x8b\x08\0\0\0\0\0", 8), "application/gzip"}},
        {"/huge", {200, "{\"AdDelay\": 1, \"pad\": \"" + std::string(80 * 1024, 'p') + "\"}"}},
        {"/missing", {404, "gone"}},
    };
    // Set directly and not fetched, so no cache file exists before the loop.
    RemoteConfig::Activate({{"AdDelay", 60.0}});
    for (const Case& c : cases) {
        // Cleared per case, so the count of one below belongs to this answer.
        eng::Log::Clear();
        server.Set(c.path, c.answer);
        EXPECT_EQ(Finish(RemoteConfig::StartFetch(Fetch(c.path))), State::Failed) << c.path;
        EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 60.0) << c.path;
        EXPECT_EQ(LinesWith("Remote settings"), 1) << c.path;
        EXPECT_FALSE(std::filesystem::exists(cache)) << c.path << ": a refused answer was cached";
    }
}

TEST_F(RemoteConfigTest, AFreshCacheServesWithoutARequestAndAnOldOneFetchesAgain) {
    server.Set("/settings.json", {200, R"({"AdDelay": 45})"});
    EXPECT_EQ(Finish(RemoteConfig::StartFetch(Fetch("/settings.json"))), State::Activated);
    EXPECT_EQ(server.Requests(), 1);

    // The next start of the game, within 5 hours: the cache serves, the server is not asked.
    RemoteConfig::Reset();
    // The server now says 99, so reading 45 afterwards proves that the cache answered.
    server.Set("/settings.json", {200, R"({"AdDelay": 99})"});
    // A fresh cache activates inside StartFetch, with no poll needed.
    EXPECT_EQ(RemoteConfig::StartFetch(Fetch("/settings.json")), State::Activated);
    EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 45.0);
    EXPECT_EQ(server.Requests(), 1);

    // A cache older than 5 hours, one from the future, one for another address: asked again.
    struct Case {
        double age;
        std::string url;
    };
    // Six hours is past the limit and minus one hour lies in the future. The last cache is a
    // minute old but belongs to another address.
    const Case stale[] = {{6 * 3600.0, server.Url("/settings.json")},
                          {-3600.0, server.Url("/settings.json")},
                          {60.0, server.Url("/other.json")}};
    int requests = 1;
    for (const Case& c : stale) {
        RemoteConfig::Reset();
        // Replaces the fresh cache that the previous fetch wrote, which would otherwise be served.
        // Its value 7 must lose to the server's 99.
        WriteCache(c.age, c.url, R"({"AdDelay": 7})");
        EXPECT_EQ(Finish(RemoteConfig::StartFetch(Fetch("/settings.json"))), State::Activated) << c.age;
        EXPECT_DOUBLE_EQ(RemoteConfig::GetNumber("AdDelay"), 99.0) << c.age;
        EXPECT_EQ(server.Requests(), ++requests) << c.age;
    }
}

TEST_F(RemoteConfigTest, ADamagedCacheIsFetchedOverAndNoCachePathWritesNoFile) {
    server.Set("/settings.json", {200, R"({"AdDelay": 20})"});
    std::filesystem::create_directories(dir);
    // Damaged twice over: the closing brace is missing and the time is a string.
    std::ofstream(cache) << "{\"fetchedAt\": \"yesterday\"";
    EXPECT_EQ(Finish(RemoteConfig::StartFetch(Fetch("/settings.json"))), State::Activated);
    EXPECT_EQ(LinesWith("is damaged"), 1);
    EXPECT_EQ(server.Requests(), 1);

    // With the directory gone, the last check would notice any file or folder that the fetch
    // created.
    std::filesystem::remove_all(dir);
    RemoteConfig::Reset();
    auto inMemory = Fetch("/settings.json");
    inMemory.cachePath = "";
    EXPECT_EQ(Finish(RemoteConfig::StartFetch(inMemory)), State::Activated);
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(RemoteConfigTest, WithoutNetworkOrWithARefusedAddressTheFetchFailsAtOnce) {
    eng::Web::SetReachable(false);
    EXPECT_EQ(RemoteConfig::StartFetch(Fetch("/settings.json")), State::Failed);
    eng::Web::SetReachable(true);
    // The network is back on here, so the failure comes from the address itself.
    EXPECT_EQ(RemoteConfig::StartFetch({"file:///etc/passwd", cache}), State::Failed);
    EXPECT_EQ(server.Requests(), 0);
}

} // namespace

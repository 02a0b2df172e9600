// Web downloads against a real local server: answers that arrive, answers refused for their size,
// status, speed or bytes, addresses refused before any request, and the network switch.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/services/Web.h"
#include "tests/engine/services/TestHttpServer.h"

namespace {

using eng::Web;
using eng::WebDownload;
using eng::WebOptions;

// Waits (the test thread, not a game frame) until `d` has ended; false after 10 s.
bool WaitDone(const std::shared_ptr<const WebDownload>& d) {
    for (int i = 0; i < 2000 && !d->done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more, so a download that ends during the last sleep still counts.
    return d->done();
}

class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that could not listen.
        ASSERT_TRUE(server.ok());
        Web::SetReachable(true);
    }
    void TearDown() override {
        // Runs before the fixture's server member is destroyed, so downloads still in flight end
        // while their server is up. The switch is then put back on for whatever test comes next.
        Web::Shutdown();
        Web::SetReachable(true);
    }
    TestHttpServer server;
};

TEST_F(WebTest, AnAnswerArrivesOnAWorkerAndIsReadOnceDone) {
    // The accented letters put bytes beyond ASCII in the body, which text() must hand back
    // unchanged.
    server.Set("/policy.txt", {200, "Be kind. We keep your age on this phone only. \u00e9\u00e8"});
    const auto d = Web::GetText(server.Url("/policy.txt"));
    ASSERT_TRUE(WaitDone(d));
    EXPECT_EQ(d->error(), "");
    EXPECT_EQ(d->text(), "Be kind. We keep your age on this phone only. \u00e9\u00e8");
    EXPECT_EQ(server.RequestsFor("/policy.txt"), 1);
}

TEST_F(WebTest, BadAnswersEndWithAnErrorAndNoText) {
    // 70 * 1024 = 71680 bytes, above the 65536 that `small` allows below.
    const std::string big(70 * 1024, 'a');
    struct Case {
        const char* path;
        TestHttpServer::Answer answer;
        const char* errorPart;
    };
    // The big body is sent twice because a Content-Length header can give its size away early,
    // while without one only counting the received bytes can. The binary body states its length of
    // 16 because it contains NUL bytes, at which a plain literal would be cut. "caf\xc3" stops in
    // the middle of a two-byte UTF-8 sequence, and \xc0\xaf spells in two bytes a character that
    // needs only one.
    const Case cases[] = {
        {"/missing", {404, "no such page"}, "404"},
        {"/broken", {500, "oops"}, "500"},
        {"/big-with-length", {200, big}, "larger than 65536 bytes"},
        {"/big-without-length", {200, big, "text/plain", 0, false}, "larger than 65536 bytes"},
        {"/binary", {200, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "image/png"}, "not text"},
        {"/broken-utf8", {200, "caf\xc3"}, "not text"},
        {"/overlong-utf8", {200, "\xc0\xaf"}, "not text"},
    };
    WebOptions small;
    small.maxBytes = 64 * 1024;
    for (const Case& c : cases) {
        server.Set(c.path, c.answer);
        const auto d = Web::GetText(server.Url(c.path), small);
        ASSERT_TRUE(WaitDone(d)) << c.path;
        EXPECT_NE(d->error().find(c.errorPart), std::string::npos) << c.path << ": " << d->error();
        EXPECT_EQ(d->text(), "") << c.path;
    }
}

TEST_F(WebTest, ASlowAnswerTimesOutWithoutHoldingTheCaller) {
    // The answer is held for 3000 ms against a limit of 300 ms, so only the timeout can end this
    // download.
    server.Set("/slow", {200, "late", "text/plain", 3000});
    WebOptions quick;
    quick.totalTimeoutMs = 300;
    const auto d = Web::GetText(server.Url("/slow"), quick);
    // Checked right after the call: a GetText that blocked would come back with the download
    // already ended.
    EXPECT_FALSE(d->done()) << "GetText waited for the answer";
    EXPECT_EQ(Web::Running(), 1u);
    ASSERT_TRUE(WaitDone(d));
    EXPECT_NE(d->error().find("timed out"), std::string::npos) << d->error();
    // No wait before this line: once done() is true, the download must no longer count as running.
    EXPECT_EQ(Web::Running(), 0u);
}

TEST_F(WebTest, ShutdownCancelsARunningDownloadAndJoinsItsWorker) {
    server.Set("/slow", {200, "late", "text/plain", 5000});
    const auto d = Web::GetText(server.Url("/slow"));
    Web::Shutdown();
    // There is no WaitDone here on purpose: the download must have ended by the time Shutdown
    // returns, long before the 5000 ms answer.
    EXPECT_TRUE(d->done()) << "Shutdown returned with its worker still running";
    EXPECT_EQ(d->error(), "the download was cancelled");
    // Downloads work again afterwards.
    server.Set("/ok", {200, "fine"});
    const auto again = Web::GetText(server.Url("/ok"));
    ASSERT_TRUE(WaitDone(again));
    EXPECT_EQ(again->text(), "fine");
}

TEST_F(WebTest, OnlyHttpAndHttpsAddressesAreFetched) {
    const std::string port = std::to_string(server.port());
    // Covers other schemes, no scheme, no host, a space, a line break that would add a header, and
    // an empty address. Most name the live server's port, so a request that slipped through to it
    // would be counted.
    for (const std::string& url : std::vector<std::string>{"file:///etc/passwd", "ftp://127.0.0.1:" + port + "/x", "gopher://127.0.0.1:" + port,
                                  "127.0.0.1:" + port + "/x", "http:///x", "http://127.0.0.1:" + port + "/a b",
                                  "http://127.0.0.1:" + port + "/x\r\nHost: evil", ""}) {
        const auto d = Web::GetText(url);
        // Done without waiting, so the refusal has to be settled inside GetText.
        EXPECT_TRUE(d->done()) << url;
        EXPECT_NE(d->error(), "") << url;
        EXPECT_NE(Web::Refusal(url), "") << url;
    }
    // The scheme is matched without regard to case. Only Refusal is asked, so nothing leaves the
    // machine.
    EXPECT_EQ(Web::Refusal("HTTPS://example.org/policy.txt"), "");
    // Gives a request sent by mistake time to reach the server before the count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(WebTest, RedirectsAreFollowedOnlyToHttpAndOnlySoFar) {
    // The fields are filled in order, so delayMs and sendLength have to be spelled out to reach
    // location.
    server.Set("/moved", {302, "", "text/plain", 0, true, server.Url("/here")});
    server.Set("/here", {200, "arrived"});
    server.Set("/to-file", {302, "", "text/plain", 0, true, "file:///etc/passwd"});
    server.Set("/loop", {302, "", "text/plain", 0, true, server.Url("/loop")});

    const auto moved = Web::GetText(server.Url("/moved"));
    ASSERT_TRUE(WaitDone(moved));
    EXPECT_EQ(moved->text(), "arrived");

    const auto toFile = Web::GetText(server.Url("/to-file"));
    // This one does need the wait: the first request is allowed, and only the redirect's target is
    // refused.
    ASSERT_TRUE(WaitDone(toFile));
    EXPECT_NE(toFile->error(), "");
    EXPECT_EQ(toFile->text(), "");

    WebOptions three;
    three.maxRedirects = 3;
    const auto loop = Web::GetText(server.Url("/loop"), three);
    ASSERT_TRUE(WaitDone(loop));
    EXPECT_NE(loop->error(), "");
    EXPECT_EQ(server.RequestsFor("/loop"), 4) << "the first request and three redirects";
}

TEST_F(WebTest, WithTheNetworkSwitchedOffNothingIsRequested) {
    server.Set("/policy.txt", {200, "text"});
    Web::SetReachable(false);
    EXPECT_FALSE(Web::Reachable());
    const auto d = Web::GetText(server.Url("/policy.txt"));
    // As with a refused address, the download is over when GetText returns.
    EXPECT_TRUE(d->done());
    EXPECT_EQ(d->error(), "the network is switched off");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Requests(), 0);
}

} // namespace

// Links out of the game, the native bridge and the settings file: what is refused and why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/base/Log.h"
#include "engine/services/NativeBridge.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "tests/EngineFixture.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

// Puts the static services into a known state for each test. Links are recorded instead of being
// opened, so a test run starts no browser unless a test asks for System mode.
class ServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::UrlOpener::SetMode(eng::UrlOpener::Mode::Record);
        eng::UrlOpener::ClearRecorded();
        eng::Settings::Reset();
        eng::NativeBridge::Reset();
    }
    // The mode is not touched here, so a test that switches to System has to switch back to Record
    // itself.
    void TearDown() override {
        EngineTest::TearDown();
        eng::UrlOpener::ClearRecorded();
        eng::Settings::Reset();
        eng::NativeBridge::Reset();
    }
};

TEST_F(ServicesTest, OnlyWebAndMailLinksWithoutControlCharactersGoOut) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://meadowrun.example/privacy", true},
        {"http://meadowrun.example", true},
        {"HTTPS://MEADOWRUN.EXAMPLE/", true},
        {"mailto:support@meadowrun.example?subject=Hi&body=There", true},
        {"mailto:?subject=x", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"market://details?id=org.meadowrun.game", false},
        {"https://", false},
        {"https:///path", false},
        {"https://meadowrun.example/\nsecond", false},
        {"https://meadowrun.example/\x1b[2J", false},
        {std::string("https://meadowrun.example/\0x", 27), false},
        {"https://meadowrun.example/\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied per case, so the record holds one link or none.
        eng::UrlOpener::ClearRecorded();
        EXPECT_EQ(eng::UrlOpener::Open(c.url), c.opens);
        EXPECT_EQ(eng::UrlOpener::Recorded().size(), c.opens ? 1u : 0u);
        // Refusal must agree with Open: its reason is empty exactly for the links that open.
        EXPECT_EQ(eng::UrlOpener::Refusal(c.url).empty(), c.opens);
    }
    // A refused link is logged with its control characters made harmless.
    for (const std::string& line : eng::Log::Lines()) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

// Puts `dir` alone on PATH for the test's length, as the system handler is found there.
class PathOverride {
public:
    explicit PathOverride(const std::string& dir) {
        // Copied into a string at once, because the pointer from getenv may no longer hold the old
        // value after setenv.
        if (const char* old = std::getenv("PATH")) old_ = old;
        setenv("PATH", dir.c_str(), 1);
    }
    // Runs on every way out of the scope, so a changed PATH does not reach later tests.
    ~PathOverride() { setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

TEST_F(ServicesTest, TheSystemHandlerGetsTheLinkAsOneArgumentWithNoShellBetween) {
    eng::test::TempDir dir;
    // The handler writes the first file. The second appears only if a shell runs the touch command
    // hidden in the link.
    const std::string args = dir.File("args"), marker = dir.File("ran-a-shell");
    {
        // The script writes to a .tmp file and then renames it, so the wait below never sees half
        // a result. The inner block closes the stream before the script is started: its text must
        // be flushed, and Linux refuses to run a file that is still open for writing.
        std::ofstream handler(dir.File("xdg-open"));
        // Writes how many arguments it got and the first one, then lingers like a browser would.
        handler << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > " << args << ".tmp\nmv " << args << ".tmp " << args
                << "\nexec sleep 2\n";
    }
    std::filesystem::permissions(dir.File("xdg-open"), std::filesystem::perms::owner_all);
    // Holds a command substitution, an ampersand, backticks, a semicolon and both kinds of quotes,
    // all of which a shell would act on.
    const std::string link = "https://meadowrun.example/?q=$(touch " + marker + ")&x=`id` ;'\"";
    eng::UrlOpener::SetMode(eng::UrlOpener::Mode::System);
    {
        // The test directory comes first, so its xdg-open is found before an installed one. The
        // other two are there for the mv and sleep that the script calls.
        const PathOverride path(dir.Path().string() + ":/bin:/usr/bin");
        EXPECT_TRUE(eng::UrlOpener::Open(link)) << "it returns while the handler is still running";
    }
    eng::UrlOpener::SetMode(eng::UrlOpener::Mode::Record);
    // Open does not wait for the handler, so the test does, for about five seconds at most.
    for (int i = 0; i < 500 && !std::filesystem::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args);
    std::string count, first;
    std::getline(in, count);
    std::getline(in, first);
    // A count of one shows that the link was not split, and the next check that it arrived
    // character for character.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, link);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing in the link was run";
    // In System mode a link is handed over and not recorded.
    EXPECT_TRUE(eng::UrlOpener::Recorded().empty());
}

TEST_F(ServicesTest, AMissingSystemHandlerIsOneLineAndNoOpenLink) {
    eng::test::TempDir empty;
    eng::UrlOpener::SetMode(eng::UrlOpener::Mode::System);
    {
        // An empty directory as the whole PATH hides xdg-open even on a machine that has it.
        const PathOverride path(empty.Path().string());
        EXPECT_FALSE(eng::UrlOpener::Open("https://meadowrun.example/"));
    }
    eng::UrlOpener::SetMode(eng::UrlOpener::Mode::Record);
    EXPECT_TRUE(eng::Log::Contains("Cannot open https://meadowrun.example/: starting xdg-open failed"));
}

TEST_F(ServicesTest, NativeCallsReachRegisteredMethodsAndFailQuietlyOtherwise) {
    int calls = 0;
    // The lambda refers to a local variable, so it must not be called after this test; the Reset
    // in TearDown drops it.
    eng::NativeBridge::RegisterStatic("org.meadowrun.Plugin", "ping", [&] { ++calls; });
    eng::NativeBridge::RegisterStatic("org.meadowrun.Plugin", "broken", [] { throw std::runtime_error("no activity"); });
    EXPECT_TRUE(eng::NativeBridge::CallStatic("org.meadowrun.Plugin", "ping"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(eng::NativeBridge::CallStatic("org.meadowrun.Plugin", "pong"));
    EXPECT_FALSE(eng::NativeBridge::CallStatic("org.meadowrun.Other", "ping"));
    // The exception must stop inside the bridge: the caller sees false, and its text goes to the
    // log.
    EXPECT_FALSE(eng::NativeBridge::CallStatic("org.meadowrun.Plugin", "broken"));
    EXPECT_TRUE(eng::Log::Contains("Native call org.meadowrun.Plugin.pong() failed: no such method"));
    EXPECT_TRUE(eng::Log::Contains("Native call org.meadowrun.Plugin.broken() failed: no activity"));
    EXPECT_EQ(calls, 1);
}

TEST_F(ServicesTest, ASettingsFileIsRefusedWholeAndTheEarlierValuesStay) {
    eng::test::TempDir dir;
    struct Case {
        const char* name;
        const char* text; // nullptr: no file at all
        const char* why;
    };
    // In number.json the first value is good and the second is not, so it shows that nothing is
    // taken over before the whole file has been checked. empty.json does exist, with no bytes in
    // it, and so gets another message than the missing file.
    const Case cases[] = {
        {"missing.json", nullptr, "cannot be read"},
        {"broken.json", "{\"privacyPolicyUrl\": \"https://x.example\"", "not a JSON object"},
        {"array.json", "[\"https://x.example\"]", "not a JSON object"},
        {"number.json", "{\"privacyPolicyUrl\": \"https://x.example\", \"supportEmail\": 7}",
         "the value of \"supportEmail\" is not a string"},
        {"empty.json", "", "not a JSON object"},
    };
    // Differs from the address in the files, so a value taken from a refused file would show.
    eng::Settings::Set("privacyPolicyUrl", "https://meadowrun.example/privacy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        // The stream is a temporary and closes here, so Load reads the finished file.
        if (c.text) std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(eng::Settings::Load(path, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(eng::Settings::Get("privacyPolicyUrl"), "https://meadowrun.example/privacy");
        EXPECT_FALSE(eng::Settings::Has("supportEmail"));
    }
}

} // namespace

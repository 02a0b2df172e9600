// Two copies of the game on one profile: the second says so and goes no further, so neither
// copy writes back a balance the other has changed since it read it.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/scenarios/FinishedRun.h"
#include "tests/scenarios/PipeSession.h"

namespace {

using meadow::test::ProcessResult;
using meadow::test::ReturningPlayerInTheMenu;

// A whole headless session on `profile` with `script`, to its end.
ProcessResult RunToEnd(const eng::test::TempDir& dir, const std::string& profile, const std::string& script) {
    const std::string scriptFile = dir.File("script.txt");
    meadow::test::WriteAll(scriptFile, script);
    return meadow::test::RunToEnd(dir, {"--headless", "--prefs", profile, "--script", scriptFile});
}

const std::string kFreeCoins = "click FreeCoins_Video\nframes 1\nads reward\nads close\nframes 1\ndump\n";

TEST(ProfileInUse, ASecondCopyIsRefusedWithOneLineAndNothingIsLost) {
    eng::test::TempDir dir;
    const std::string profile = dir.File("profile.sqlite3");
    {
        PipeSession first(profile);
        ASSERT_TRUE(first.ok()) << "cannot start " << MR_MEADOWRUN_EXE;
        const auto d = first.Dump(ReturningPlayerInTheMenu(1000) + "click Upgrades\nframes 1\nclick BuyMagnet\ndump\n");
        ASSERT_EQ(d["menu"]["coins"], 500) << "the purchase happened in the first copy";

        const ProcessResult second = RunToEnd(dir, profile, "scene Main Menu\nframes 2\n" + kFreeCoins);
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(second.out, "") << "the second copy played nothing";
        EXPECT_EQ(second.err, "meadowrun: the game is already running on the profile " + profile +
                                  "; close that copy first\n");
    } // the first copy's script ends and it quits

    // Once the first copy has quit, the profile is free again, and it holds the purchase.
    const ProcessResult later = RunToEnd(dir, profile, "scene Main Menu\nframes 2\n" + kFreeCoins);
    ASSERT_EQ(later.exitCode, 0) << later.err;
    const auto d = nlohmann::json::parse(later.out);
    EXPECT_EQ(d["menu"]["coins"], 700);
    EXPECT_EQ(d["menu"]["levels"]["magnet"], 0.2);
}

TEST(ProfileInUse, SessionsInMemoryAreNeverLocked) {
    eng::test::TempDir dir;
    PipeSession first(":memory:");
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first.Dump(ReturningPlayerInTheMenu(10) + "dump\n")["menu"]["coins"], 10);
    const ProcessResult second = RunToEnd(dir, ":memory:", ReturningPlayerInTheMenu(20) + "dump\n");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("\"coins\":20"), std::string::npos) << second.out;
}

} // namespace

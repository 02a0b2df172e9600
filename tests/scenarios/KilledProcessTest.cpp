// Coins are never lost or counted twice: a purchase and a reward each change the stored balance
// once, also when the process is killed right after the frame of the action.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/scenarios/FinishedRun.h"
#include "tests/scenarios/PipeSession.h"

namespace {

using meadow::test::ReturningPlayerInTheMenu;

nlohmann::json Reopened(const std::string& profile) {
    PipeSession again(profile);
    return again.Dump("dump\n");
}

TEST(KilledProcess, APurchaseKilledRightAfterItsFrameIsStoredOnceWhole) {
    eng::test::TempDir dir;
    const std::string profile = dir.File("profile.sqlite3");
    {
        PipeSession s(profile);
        ASSERT_TRUE(s.ok()) << "cannot start " << MR_MEADOWRUN_EXE;
        const auto d = s.Dump(ReturningPlayerInTheMenu(600) + "click Upgrades\nframes 1\nclick BuyMagnet\ndump\n");
        ASSERT_EQ(d["menu"]["coins"], 100) << "the purchase happened in the game";
        s.Kill();
    }
    const auto d = Reopened(profile);
    ASSERT_FALSE(d.is_null());
    EXPECT_EQ(d["menu"]["coins"], 100) << "spent once, not lost and not refunded";
    EXPECT_EQ(d["menu"]["durations"]["magnet"], 12.0);
    EXPECT_EQ(d["menu"]["levels"]["magnet"], 0.2);
    EXPECT_EQ(d["prefs"]["ValidCoinsToBuyMagnet"], 1000) << "the next price came with it";
}

TEST(KilledProcess, AFreeCoinsRewardKilledRightAfterItsFrameIsPaidOnce) {
    eng::test::TempDir dir;
    const std::string profile = dir.File("profile.sqlite3");
    {
        PipeSession s(profile);
        ASSERT_TRUE(s.ok()) << "cannot start " << MR_MEADOWRUN_EXE;
        const auto d = s.Dump(ReturningPlayerInTheMenu(50) + "click FreeCoins_Video\nframes 1\nads reward\nads close\nframes 1\ndump\n");
        ASSERT_EQ(d["menu"]["coins"], 250) << "the reward was paid in the game";
        s.Kill();
    }
    EXPECT_EQ(Reopened(profile)["menu"]["coins"], 250);
}

} // namespace

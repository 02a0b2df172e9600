// Two copies of the game on one profile: the second says so and goes no further, so neither
// copy writes back a balance the other has changed since it read it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/scenarios/PipeSession.h"

namespace {

struct Finished {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole headless session on `profile` with `script`, to its end.
Finished RunToEnd(const eng::test::TempDir& dir, const std::string& profile, const std::string& script) {
    const std::string scriptFile = dir.File("script.txt"), out = dir.File("out"), err = dir.File("err");
    std::ofstream(scriptFile) << script;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {MR_MEADOWRUN_EXE, "--headless", "--prefs", profile, "--script", scriptFile};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Finished f;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, MR_MEADOWRUN_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return f;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) f.exitCode = WEXITSTATUS(status);
    f.out = ReadFile(out);
    f.err = ReadFile(err);
    return f;
}

// A returning player who passed both consent gates, in the main menu with `coins`.
std::string Menu(int coins) {
    return "prefs set GDRPEnable int 1\nprefs set ConsentValue int 2\nprefs set TotalCoins int " +
           std::to_string(coins) + "\nscene Main Menu\nframes 2\n";
}

const std::string kFreeCoins = "click FreeCoins_Video\nframes 1\nads reward\nads close\nframes 1\ndump\n";

TEST(ProfileInUse, ASecondCopyIsRefusedWithOneLineAndNothingIsLost) {
    eng::test::TempDir dir;
    const std::string profile = dir.File("profile.sqlite3");
    {
        PipeSession first(profile);
        ASSERT_TRUE(first.ok()) << "cannot start " << MR_MEADOWRUN_EXE;
        const auto d = first.Dump(Menu(1000) + "click Upgrades\nframes 1\nclick BuyMagnet\ndump\n");
        ASSERT_EQ(d["menu"]["coins"], 500) << "the purchase happened in the first copy";

        const Finished second = RunToEnd(dir, profile, "scene Main Menu\nframes 2\n" + kFreeCoins);
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(second.out, "") << "the second copy played nothing";
        EXPECT_EQ(second.err, "meadowrun: the game is already running on the profile " + profile +
                                  "; close that copy first\n");
    } // the first copy's script ends and it quits

    // Once the first copy has quit, the profile is free again, and it holds the purchase.
    const Finished later = RunToEnd(dir, profile, "scene Main Menu\nframes 2\n" + kFreeCoins);
    ASSERT_EQ(later.exitCode, 0) << later.err;
    const auto d = nlohmann::json::parse(later.out);
    EXPECT_EQ(d["menu"]["coins"], 700);
    EXPECT_EQ(d["menu"]["levels"]["magnet"], 0.2);
}

TEST(ProfileInUse, SessionsInMemoryAreNeverLocked) {
    eng::test::TempDir dir;
    PipeSession first(":memory:");
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first.Dump(Menu(10) + "dump\n")["menu"]["coins"], 10);
    const Finished second = RunToEnd(dir, ":memory:", Menu(20) + "dump\n");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("\"coins\":20"), std::string::npos) << second.out;
}

} // namespace

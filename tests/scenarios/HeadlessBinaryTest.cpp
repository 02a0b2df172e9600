// The real `meadowrun --headless` binary, run as a separate process: exit codes, byte-identical
// output for the same seed and script, and a preference file that outlives the process.
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

using nlohmann::json;

struct ProcessResult {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class HeadlessBinary : public ::testing::Test {
protected:
    // Runs meadowrun with `args`, `stdinText` on its standard input and the user's data folder
    // inside the test's folder (so the default profile is never the real one).
    ProcessResult Run(std::vector<std::string> args, const std::string& stdinText = "") {
        const std::string in = dir_.File("stdin"), out = dir_.File("stdout"), err = dir_.File("stderr");
        WriteAll(in, stdinText);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        args.insert(args.begin(), MR_MEADOWRUN_EXE);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"XDG_DATA_HOME=" + dir_.File("data"), "HOME=" + dir_.File("home")};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string_view(*e).rfind("HOME=", 0) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        ProcessResult r;
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, MR_MEADOWRUN_EXE, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << MR_MEADOWRUN_EXE;
            return r;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    std::string Script(const std::string& name, const std::string& text) {
        const std::string path = dir_.File(name);
        WriteAll(path, text);
        return path;
    }

    static std::vector<json> Dumps(const std::string& out) {
        std::vector<json> dumps;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }

    eng::test::TempDir dir_;
};

constexpr const char* kRun = "tap 360 640\nwait 0.5\nswipe left\nwait 0.5\ndump\nswipe up\nwait 1.5\nswipe right\n"
                             "wait 2\ndump\n";

TEST_F(HeadlessBinary, SameSeedAndScriptGiveTheSameBytes) {
    const std::string script = Script("run.txt", kRun);
    const auto a = Run({"--headless", "--seed", "7", "--prefs", ":memory:", "--script", script});
    const auto b = Run({"--headless", "--seed", "7", "--prefs", ":memory:", "--script", script});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    ASSERT_EQ(Dumps(a.out).size(), 2u) << a.out;
    EXPECT_EQ(a.out, b.out);
}

TEST_F(HeadlessBinary, ScriptFromStandardInput) {
    const auto r = Run({"--headless", "--prefs", ":memory:", "--script", "-"}, "frames 3\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["frame"], 3);
    EXPECT_EQ(d[0]["scene"], "Game Play");
}

TEST_F(HeadlessBinary, ScriptErrorExitsWithTwoAndTheLine) {
    for (const bool fromStdin : {false, true}) {
        const std::string text = "dump\nwait 1\nswipe sideways\ndump\n";
        const auto r = fromStdin ? Run({"--headless", "--prefs", ":memory:", "--script", "-"}, text)
                                 : Run({"--headless", "--prefs", ":memory:", "--script", Script("bad.txt", text)});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("script error at line 3: usage: swipe up|down|left|right"), std::string::npos) << r.err;
    }
}

TEST_F(HeadlessBinary, BadOptionsPrintUsageAndExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--seed"},         {"--headless", "--seed", "-3"},        {"--headless", "--dt", "0"},
        {"--headless", "--dt", "1"},      {"--headless", "--fast"},              {"--headless", "--prefs", ""},
        {"--headless", "--script", dir_.File("missing.txt")},
    };
    for (const auto& args : cases) {
        const auto r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args.back() << ": " << r.err;
        EXPECT_EQ(r.out, "") << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
    }
    const auto help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: meadowrun"), std::string::npos);
}

TEST_F(HeadlessBinary, WithoutAScriptTheDemoRunsAndSaysSo) {
    const auto r = Run({"--headless"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("built-in demo"), std::string::npos) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["gameState"], 2) << "the demo starts a run";
    EXPECT_GT(d[0]["runner"]["z"].get<double>(), 100.0);
    // The default store is the profile in the user's data folder.
    EXPECT_TRUE(std::filesystem::exists(dir_.File("data/meadowrun/profile.sqlite3")));
}

TEST_F(HeadlessBinary, PreferencesOutliveTheProcess) {
    const std::string prefs = dir_.File("profile.sqlite3");
    const std::string script = Script("gp.txt", "frames 2\ndump\n");
    const auto first = Run({"--headless", "--prefs", prefs, "--script", script});
    const auto second = Run({"--headless", "--prefs", prefs, "--script", script});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Dumps(first.out).at(0)["prefs"]["GP"], 1);
    EXPECT_EQ(Dumps(second.out).at(0)["prefs"]["GP"], 2) << "one game played in each process";
}

TEST_F(HeadlessBinary, DamagedStoreIsMovedAsideAndTheGameGoesOn) {
    const std::string prefs = dir_.File("profile.sqlite3");
    std::mt19937 rng(5);
    std::string junk(8192, '\0');
    for (char& c : junk) c = static_cast<char>(rng() & 0xff);
    WriteAll(prefs, junk);

    const auto r = Run({"--headless", "--prefs", prefs, "--script", Script("s.txt", "frames 2\ndump\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    int aside = 0;
    for (const auto& line : d[0]["log"]) aside += line.get<std::string>().find("aside") != std::string::npos;
    EXPECT_EQ(aside, 1) << d[0]["log"].dump();
    EXPECT_EQ(d[0]["prefs"]["GP"], 1) << "a fresh profile";
    EXPECT_NE(ReadAll(prefs), junk);
}

} // namespace

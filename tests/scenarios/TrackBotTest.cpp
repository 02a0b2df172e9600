// The dump's "track" is enough to play by: a bot on a pipe to the real `meadowrun --headless
// --script -` asks for a dump every frame, answers with a key, and gets through a minute of the
// shipped blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/scenarios/TrackBot.h"

extern char** environ;

namespace {

// meadowrun with a script read from our end of one pipe and its dumps written to another.
class Session {
public:
    Session() {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string args[] = {MR_MEADOWRUN_EXE, "--headless", "--prefs", ":memory:", "--script", "-"};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(), args[5].data(), nullptr};
        const bool started = posix_spawn(&pid_, MR_MEADOWRUN_EXE, &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        if (!started) {
            close(in[1]);
            close(out[0]);
            pid_ = -1;
            return;
        }
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Session() {
        if (to_) fclose(to_);
        if (from_) fclose(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool ok() const { return to_ && from_; }
    void Send(const std::string& lines) {
        fputs(lines.c_str(), to_);
        fflush(to_);
    }
    /// Sends `lines`, which must end in one `dump`, and reads that dump.
    nlohmann::json Dump(const std::string& lines) {
        Send(lines);
        char* line = nullptr;
        size_t size = 0;
        const ssize_t n = getline(&line, &size, from_);
        std::string text = n > 0 ? std::string(line, static_cast<size_t>(n)) : std::string();
        free(line);
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

} // namespace

TEST(TrackBot, PlaysAMinuteOfTheRealTrackFromTheDumpAlone) {
    Session s;
    ASSERT_TRUE(s.ok()) << "cannot start " << MR_MEADOWRUN_EXE;
    bot::TrackBot bot;
    nlohmann::json d = s.Dump("scene Game Play\nframes 1\ntap 360 640\ndump\n");
    ASSERT_EQ(d["gameState"], 2);
    const double start = d["runner"]["z"].get<double>();
    size_t seen = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        ASSERT_FALSE(d.is_null()) << "the session ended early";
        ASSERT_EQ(d["timeScale"], 1.0) << "hit something at z " << d["runner"]["z"] << ": " << d["track"].dump();
        seen += d["track"].size();
        const std::string command = bot.Decide(d);
        d = s.Dump((command.empty() ? "" : command + "\n") + "frames 1\ndump\n");
    }
    EXPECT_EQ(d["timeScale"], 1.0);
    // On foot the whole minute, or faster for a while on a ride or a flight: never slower.
    EXPECT_GE(d["runner"]["z"].get<double>() - start, 50.0 * 60.0 - 5.0);
    EXPECT_GT(bot.actions(), 10);
    EXPECT_GT(seen, 3600u) << "the track ahead was seldom shown";
    s.Send("wait 0\n"); // then the end of the script
}

// PipeSession: the real `meadowrun --headless --script -` with a script written to one pipe and
// its dumps read from another, for tests that play a session line by line (a bot) or stop the
// process at a moment of their choosing.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

class PipeSession {
public:
    /// `prefs` is the store to play on (":memory:" keeps nothing).
    explicit PipeSession(const std::string& prefs = ":memory:") {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {MR_MEADOWRUN_EXE, "--headless", "--prefs", prefs, "--script", "-"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool started = posix_spawn(&pid_, MR_MEADOWRUN_EXE, &actions, nullptr, argv.data(), environ) == 0;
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
    ~PipeSession() {
        if (to_) fclose(to_);
        if (from_) fclose(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    PipeSession(const PipeSession&) = delete;
    PipeSession& operator=(const PipeSession&) = delete;

    bool ok() const { return to_ && from_; }
    void Send(const std::string& lines) {
        fputs(lines.c_str(), to_);
        fflush(to_);
    }
    /// Sends `lines`, which must end in one `dump`, and reads that dump (null once the game ended).
    nlohmann::json Dump(const std::string& lines) {
        Send(lines);
        char* line = nullptr;
        size_t size = 0;
        const ssize_t n = getline(&line, &size, from_);
        std::string text = n > 0 ? std::string(line, static_cast<size_t>(n)) : std::string();
        free(line);
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    /// Ends the process at once, as a crash or a phone's task killer would: no quit step runs.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// FinishedRun: the real `meadowrun` run to its end as a separate process, its standard input given
// and its standard output and error kept, with the user's data folder inside a test's folder (so the
// default profile is never the real one). For tests of exit codes, whole sessions and what a process
// leaves behind; PipeSession is the one for a session played line by line.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/prefs/PrefsTestSupport.h"

extern char** environ;

namespace meadow::test {

struct ProcessResult {
    int exitCode = -1; // 128 + the signal's number for a process a signal ended
    std::string out, err;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs meadowrun with `args` in `dir` (its files "stdin", "stdout" and "stderr" carry the streams),
/// `stdinText` on its standard input. `envChanges` holds "NAME=value" to set and bare "NAME" to
/// remove. A process that cannot be started reads as exit code -1 with nothing printed.
inline ProcessResult RunToEnd(const eng::test::TempDir& dir, std::vector<std::string> args,
                              const std::string& stdinText = "", const std::vector<std::string>& envChanges = {}) {
    const std::string in = dir.File("stdin"), out = dir.File("stdout"), err = dir.File("stderr");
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
    std::vector<std::string> env{"XDG_DATA_HOME=" + dir.File("data"), "HOME=" + dir.File("home")};
    std::vector<std::string> replaced{"XDG_DATA_HOME", "HOME"};
    for (const std::string& change : envChanges) {
        replaced.push_back(change.substr(0, change.find('=')));
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const auto named = [&](const std::string& name) { return entry.substr(0, entry.find('=')) == name; };
        if (std::none_of(replaced.begin(), replaced.end(), named)) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    ProcessResult r;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, MR_MEADOWRUN_EXE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

/// The script of a returning player who passed both consent gates, in the main menu with `coins`.
inline std::string ReturningPlayerInTheMenu(int coins) {
    return "prefs set GDRPEnable int 1\nprefs set ConsentValue int 2\nprefs set TotalCoins int " +
           std::to_string(coins) + "\nscene Main Menu\nframes 2\n";
}

} // namespace meadow::test

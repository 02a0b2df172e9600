// The desktop's link handler: `xdg-open LINK`, started without a shell and never waited for.
#include "engine/services/SystemLinkHandler.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace eng::detail {

bool OpenWithSystemHandler(const std::string& link, std::string& error) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = fmt::format("starting xdg-open failed: {}", std::strerror(rc));
        return false;
    }
    // The handler may stay until the browser closes; a thread of its own reaps it so the game never
    // waits and leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace eng::detail

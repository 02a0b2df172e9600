#include "engine/prefs/ProfileLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace eng {

std::string ProfileLock::LockPath(const std::string& profilePath) { return profilePath + ".lock"; }

ProfileLock ProfileLock::Take(const std::string& profilePath) {
    ProfileLock lock;
    const std::string path = LockPath(profilePath);
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // A lock file that this user may only read still locks: flock needs no write access.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        lock.why_ = std::strerror(errno);
        return lock;
    }
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.state_ = State::HeldElsewhere;
        } else {
            // A file system without locks (some network mounts) still holds the profile.
            lock.why_ = std::strerror(error);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Owned;
    return lock;
}

ProfileLock::~ProfileLock() { Release(); }

ProfileLock::ProfileLock(ProfileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::Unlocked)),
      why_(std::move(other.why_)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unlocked);
        why_ = std::move(other.why_);
    }
    return *this;
}

void ProfileLock::Release() {
    // The file stays: removing it would let a process that opened it just before lock a file
    // that no longer has the name the next one opens.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (state_ == State::Owned) state_ = State::Unlocked;
}

} // namespace eng

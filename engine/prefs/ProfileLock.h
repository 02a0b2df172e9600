// ProfileLock: one game process owns a profile at a time.
//
// Two copies of the game on one file each hold the profile as they read it at start and write back
// only what they change, so one copy's purchase and the other's reward overwrite each other's
// balance. The lock is a file beside the profile, held with flock for as long as the process plays
// on it: the system lets it go when the process ends, however it ends, so a crash leaves nothing to
// clean up. flock belongs to the open file description, so two locks taken in one process exclude
// each other too, as two processes do.
#pragma once
#include <string>

namespace eng {

class ProfileLock {
public:
    enum class State {
        Owned,         // this process holds the profile
        HeldElsewhere, // another process (or another lock in this one) holds it
        Unlocked,      // the lock file could not be made; the profile is used without one
    };

    /// At start-up, before the profile is opened. Never waits.
    static ProfileLock Take(const std::string& profilePath);
    /// `<profilePath>.lock`.
    static std::string LockPath(const std::string& profilePath);

    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    State state() const { return state_; }
    /// Why the lock file could not be made (State::Unlocked).
    const std::string& why() const { return why_; }
    /// Lets the profile go; a later Take in any process can own it.
    void Release();

private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string why_;
};

} // namespace eng

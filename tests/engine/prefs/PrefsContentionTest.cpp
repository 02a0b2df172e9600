// The profile shared with someone else: another copy of the game, another process holding
// SQLite's lock, and a session that could only read the file.
#include "engine/prefs/ProfileLock.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/base/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::QuietLog;
using test::TempDir;

std::optional<int32_t> IntAt(const PrefsStore& store, std::string_view key) {
    const PrefValue* v = store.Find(key);
    if (!v || !std::holds_alternative<int32_t>(*v)) return std::nullopt;
    return std::get<int32_t>(*v);
}

TEST(ProfileLock, OneHolderAtATimeAlsoWithinOneProcess) {
    TempDir dir;
    const std::string profile = dir.File("profile.sqlite3");
    ProfileLock first = ProfileLock::Take(profile);
    ASSERT_EQ(first.state(), ProfileLock::State::Owned) << first.why();
    EXPECT_TRUE(fs::exists(profile + ".lock"));
    EXPECT_EQ(ProfileLock::Take(profile).state(), ProfileLock::State::HeldElsewhere);

    // A forked child is another process with a lock file of its own opening.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(ProfileLock::Take(profile).state() == ProfileLock::State::HeldElsewhere ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process took a held profile";

    ProfileLock moved = std::move(first);
    EXPECT_EQ(ProfileLock::Take(profile).state(), ProfileLock::State::HeldElsewhere) << "moving keeps the lock";
    moved.Release();
    EXPECT_EQ(ProfileLock::Take(profile).state(), ProfileLock::State::Owned);
}

// Another process in the middle of a write transaction on the file, until released.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() { Release(); }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;
    bool held() const { return held_; }
    void Release() {
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

TEST(SqlitePrefsLocked, CommitsDoNotWaitForTheLockAndWhatCouldNotBeSavedIsNamedAtClose) {
    QuietLog quiet;
    TempDir dir;
    const std::string path = dir.File("profile.sqlite3");
    SqlitePrefsStore::Open(path)->Set("TotalCoins", int32_t{100});
    WriteLockHolder other(path);
    ASSERT_TRUE(other.held());

    auto store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(store->InMemoryOnly());
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(IntAt(*store, "TotalCoins"), 100);

    // Frames of play while the lock stays taken: each tries the file again. The fault waited two
    // seconds in every one; a hundred frames at a few milliseconds each are far under that.
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= 100; ++frame) {
        store->Set("TotalCoins", int32_t{100 + frame});
        store->Set("GP", frame);
        store->Commit();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0) << "a hundred commits against a locked file";
    EXPECT_EQ(store->PendingCount(), 2u);
    EXPECT_EQ(Log::Lines().size(), 1u) << "the outage is said once";

    store.reset(); // quits with the lock still held
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("2 changes could not be saved to " + path), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("GP, TotalCoins"), std::string::npos) << lines[1];
    other.Release();
    EXPECT_EQ(IntAt(*SqlitePrefsStore::Open(path), "TotalCoins"), 100);
}

TEST(SqlitePrefsLocked, WritesQueuedWhileLockedAreSavedOnceTheLockIsGone) {
    QuietLog quiet;
    TempDir dir;
    const std::string path = dir.File("profile.sqlite3");
    SqlitePrefsStore::Open(path)->Set("TotalCoins", int32_t{100});
    auto store = SqlitePrefsStore::Open(path);
    {
        WriteLockHolder other(path);
        ASSERT_TRUE(other.held());
        store->Set("TotalCoins", int32_t{300});
        store->Commit();
        EXPECT_EQ(store->PendingCount(), 1u);
    }
    store->Commit();
    EXPECT_EQ(store->PendingCount(), 0u);
    store.reset();
    EXPECT_EQ(IntAt(*SqlitePrefsStore::Open(path), "TotalCoins"), 300);
}

// Permission bits do not stop root, so the read-only session runs as a user they do stop.
TEST(SqlitePrefsReadOnly, ASessionThatCouldOnlyReadLeavesNothingThatBlocksTheNextOne) {
    TempDir dir;
    const std::string folder = dir.File("profile");
    fs::create_directories(folder);
    const std::string path = folder + "/profile.sqlite3";
    const bool root = ::geteuid() == 0;
    if (root && ::chown(folder.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot hand the folder to nobody";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        Log::SetEcho(false);
        SqlitePrefsStore::Open(path)->Set("TotalCoins", int32_t{100});
        ::chmod(path.c_str(), 0400);
        {
            auto reading = SqlitePrefsStore::Open(path);
            if (!reading->InMemoryOnly()) ::_exit(11); // the file could be written after all
            if (IntAt(*reading, "TotalCoins") != 100) ::_exit(12);
        }
        ::chmod(path.c_str(), 0600);
        auto store = SqlitePrefsStore::Open(path);
        if (store->InMemoryOnly()) ::_exit(13);
        store->Set("TotalCoins", int32_t{300});
        if (!store->Commit()) ::_exit(14);
        store.reset();
        ::_exit(IntAt(*SqlitePrefsStore::Open(path), "TotalCoins") == 300 ? 0 : 15);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 11: this user can write a read-only file; 13, 14: the next session could not save.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace eng

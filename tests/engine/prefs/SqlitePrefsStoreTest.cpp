#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/base/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>

#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::QuietLog;
using test::TempDir;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Runs SQL on the file through a connection of its own, as another tool or process would.
// Returns the first column of the first row, or the error text prefixed with "error: ".
std::string Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        out = std::string("error: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    const auto onRow = [](void* dst, int, char** cols, char**) {
        auto& s = *static_cast<std::string*>(dst);
        if (s.empty() && cols[0]) s = cols[0];
        return 0;
    };
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), onRow, &out, &err) != SQLITE_OK) out = std::string("error: ") + err;
    sqlite3_free(err);
    sqlite3_close(db);
    return out;
}

std::optional<int32_t> IntAt(const PrefsStore& store, std::string_view key) {
    const PrefValue* v = store.Find(key);
    if (!v || !std::holds_alternative<int32_t>(*v)) return std::nullopt;
    return std::get<int32_t>(*v);
}

// A store with enough rows to span many pages, committed and closed.
void WriteHealthyStore(const std::string& path) {
    auto store = SqlitePrefsStore::Open(path);
    for (int i = 0; i < 2000; ++i) store->Set(fmt::format("key.{}", i), std::string(100, 'x'));
}

class SqlitePrefsFile : public ::testing::Test {
protected:
    QuietLog quiet_;
    TempDir dir_;
    const std::string path_ = dir_.File("profile.sqlite3");
};

TEST_F(SqlitePrefsFile, UncommittedWritesAreVisibleAtOnceAndSavedWhenTheStoreCloses) {
    auto store = SqlitePrefsStore::Open(path_);
    store->Set("kept", int32_t{1});
    store->Commit();
    store->Set("pending", int32_t{2});
    store->Delete("kept");
    EXPECT_EQ(IntAt(*store, "pending"), 2);
    EXPECT_EQ(store->Find("kept"), nullptr);
    EXPECT_EQ(store->PendingCount(), 2u);

    {
        // Another reader of the file sees only what was committed.
        const auto other = SqlitePrefsStore::Open(path_);
        EXPECT_EQ(IntAt(*other, "kept"), 1);
        EXPECT_EQ(other->Find("pending"), nullptr);
    }
    store.reset();
    const auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(reopened->Find("kept"), nullptr);
    EXPECT_EQ(IntAt(*reopened, "pending"), 2);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SqlitePrefsFile, AKilledWriterLeavesAHealthyFileWithEveryCompletedCommit) {
    constexpr int kSlots = 16;
    int32_t lastReported = 0;
    // Several kills on the same file: each writer starts from what the previous one left.
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            auto store = SqlitePrefsStore::Open(path_);
            int32_t frame = IntAt(*store, "frame").value_or(0);
            for (;;) { // until killed
                ++frame;
                for (int k = 0; k < kSlots; ++k) store->Set(fmt::format("slot.{}", k), frame);
                store->Set("blob", std::string(static_cast<size_t>(frame % 4096), 'b'));
                store->Set("frame", frame);
                store->Commit();
                if (store->PendingCount() != 0) ::_exit(3);
                if (::write(fds[1], &frame, sizeof frame) != sizeof frame) ::_exit(4);
            }
        }
        ::close(fds[1]);
        int32_t got = 0;
        for (int seen = 0; seen < 30 && ::read(fds[0], &got, sizeof got) == sizeof got; ++seen) lastReported = got;
        // Killing right after a report would always land at the start of a frame; the delays
        // spread the kills over the whole of one.
        constexpr useconds_t kDelaysUs[] = {37, 211, 613, 1409};
        ::usleep(kDelaysUs[round]);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &got, sizeof got) == sizeof got) lastReported = got;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself: " << status;

        ASSERT_EQ(Sql(path_, "PRAGMA integrity_check"), "ok") << "round " << round;
        const auto store = SqlitePrefsStore::Open(path_);
        ASSERT_FALSE(store->InMemoryOnly());
        const int32_t frame = IntAt(*store, "frame").value_or(-1);
        // The commit after the last report may have finished before the kill; never one before it.
        EXPECT_GE(frame, lastReported) << "round " << round;
        EXPECT_LE(frame, lastReported + 1) << "round " << round;
        for (int k = 0; k < kSlots; ++k) EXPECT_EQ(IntAt(*store, fmt::format("slot.{}", k)), frame) << "slot " << k;
        const PrefValue* blob = store->Find("blob");
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(std::get<std::string>(*blob).size(), static_cast<size_t>(frame % 4096));
    }
    EXPECT_TRUE(Log::Lines().empty());
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedPrefsFile : public SqlitePrefsFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPrefsFile, IsMovedAsideWithOneLineAndAFreshStoreStarts) {
    GetParam().make(path_);
    Log::Clear();
    const std::string original = ReadBytes(path_);
    const std::string aside = path_ + ".damaged";

    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_FALSE(store->InMemoryOnly());
    EXPECT_TRUE(store->All().empty());
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u) << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_NE(lines[0].find(path_ + " "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside + " "), std::string::npos) << lines[0];
    EXPECT_TRUE(ReadBytes(aside) == original) << "the damaged file must be kept as it was";

    store->Set("after", int32_t{5});
    store.reset();
    EXPECT_EQ(IntAt(*SqlitePrefsStore::Open(path_), "after"), 5);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedPrefsFile,
    ::testing::Values(
        Damage{"RandomBytes", [](const std::string& p) { WriteBytes(p, RandomBytes(8192, 7)); }},
        Damage{"TextFile", [](const std::string& p) { WriteBytes(p, "volume=3\nmusic=on\n"); }},
        Damage{"Truncated",
               [](const std::string& p) {
                   WriteHealthyStore(p);
                   fs::resize_file(p, fs::file_size(p) / 2);
               }},
        Damage{"PageOverwritten",
               [](const std::string& p) {
                   WriteHealthyStore(p);
                   std::string bytes = ReadBytes(p);
                   const std::string noise = RandomBytes(4096, 11);
                   bytes.replace(3 * 4096, noise.size(), noise);
                   WriteBytes(p, bytes);
               }},
        Damage{"OtherSchema", [](const std::string& p) { Sql(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
        Damage{"PrefsTableOfAnotherLayout",
               [](const std::string& p) { Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsFile, MovingAsideNeverOverwritesAnEarlierCopyAndTakesTheLogAlong) {
    WriteBytes(path_ + ".damaged", "first");
    WriteBytes(path_ + ".damaged.1", "second");
    WriteBytes(path_, RandomBytes(4096, 3));
    const std::string wal = RandomBytes(5000, 4);
    WriteBytes(path_ + "-wal", wal);

    const auto store = SqlitePrefsStore::Open(path_);
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(ReadBytes(path_ + ".damaged"), "first");
    EXPECT_EQ(ReadBytes(path_ + ".damaged.1"), "second");
    EXPECT_TRUE(ReadBytes(path_ + ".damaged.2-wal") == wal) << "the log must go with its database, unchanged";
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find(path_ + ".damaged.2 "), std::string::npos) << Log::Lines()[0];
}

TEST_F(SqlitePrefsFile, AFileDamagedWhileInUseIsReplacedWithoutLosingAValue) {
    auto store = SqlitePrefsStore::Open(path_);
    store->Set("committed", int32_t{1});
    store->Commit();
    // Another process points the table at a page that does not exist.
    ASSERT_EQ(Sql(path_, "PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage=999 WHERE name='prefs';"
                         "PRAGMA writable_schema=OFF; PRAGMA schema_version=100"),
              "");
    store->Set("pending", int32_t{2});
    store->Commit();
    EXPECT_FALSE(store->InMemoryOnly());
    EXPECT_EQ(store->PendingCount(), 0u);
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u) << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_NE(lines[0].find(path_ + ".damaged "), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::exists(path_ + ".damaged"));
    store.reset();

    const auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(IntAt(*reopened, "committed"), 1);
    EXPECT_EQ(IntAt(*reopened, "pending"), 2);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(SqlitePrefsFile, AnUnusablePathKeepsPreferencesInMemoryOnly) {
    WriteBytes(dir_.File("not-a-folder"), "");
    const std::string path = dir_.File("not-a-folder/profile.sqlite3");
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_TRUE(store->InMemoryOnly());
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("memory only"), std::string::npos) << lines[0];

    store->Set("k", int32_t{3});
    store->Commit();
    EXPECT_EQ(IntAt(*store, "k"), 3);
    store.reset();
    EXPECT_EQ(Log::Lines().size(), 1u);
}

// The file-size limit makes every write past it fail, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

TEST_F(SqlitePrefsFile, AFailedCommitIsLoggedOnceAndRetriedUntilItSucceeds) {
    auto store = SqlitePrefsStore::Open(path_);
    store->Set("small", int32_t{1});
    store->Commit();
    Log::Clear();
    {
        const FileSizeLimit full(64 * 1024);
        store->Set("big", std::string(512 * 1024, 'g'));
        store->Set("small", int32_t{2});
        store->Commit();
        store->Commit();
        store->Commit();
        EXPECT_EQ(store->PendingCount(), 2u);
        EXPECT_EQ(IntAt(*store, "small"), 2);
        ASSERT_EQ(Log::Lines().size(), 1u) << "one line for a run of failures";
        EXPECT_NE(Log::Lines()[0].find(path_), std::string::npos) << Log::Lines()[0];
    }
    EXPECT_EQ(IntAt(*SqlitePrefsStore::Open(path_), "small"), 1) << "nothing of the failed commit reached the file";
    store->Commit();
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_EQ(Log::Lines().size(), 2u) << "the recovery is said too";
    store.reset();

    const auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(IntAt(*reopened, "small"), 2);
    ASSERT_NE(reopened->Find("big"), nullptr);
    EXPECT_EQ(std::get<std::string>(*reopened->Find("big")).size(), 512u * 1024u);
}

TEST_F(SqlitePrefsFile, ANewFileIsPrivateWhateverTheUmask) {
    const mode_t oldMask = ::umask(0);
    auto store = SqlitePrefsStore::Open(path_);
    ::umask(oldMask);
    store->Set("k", int32_t{1});
    store->Commit();
    for (const std::string& p : {path_, path_ + "-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << p;
    }
}

TEST_F(SqlitePrefsFile, RowsThisVersionCannotReadAreSkippedAndKept) {
    SqlitePrefsStore::Open(path_)->Set("known", int32_t{4});
    Sql(path_, "INSERT INTO prefs VALUES('future', 9, 1, NULL, NULL), ('huge', 0, 9999999999, NULL, NULL)");

    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(IntAt(*store, "known"), 4);
    EXPECT_EQ(store->Find("future"), nullptr);
    EXPECT_EQ(store->Find("huge"), nullptr);
    EXPECT_EQ(Log::Lines().size(), 1u);
    store->Set("known", int32_t{5});
    store.reset();
    EXPECT_EQ(Sql(path_, "SELECT count(*) FROM prefs"), "3");
}

TEST(SqlitePrefsDefaultPath, FollowsTheXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/ann", "/data/meadowrun/profile.sqlite3"},
        {"/data/", "/home/ann", "/data/meadowrun/profile.sqlite3"},
        {nullptr, "/home/ann", "/home/ann/.local/share/meadowrun/profile.sqlite3"},
        {"", "/home/ann", "/home/ann/.local/share/meadowrun/profile.sqlite3"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/meadowrun/profile.sqlite3"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto put = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(SqlitePrefsStore::DefaultPath(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

} // namespace
} // namespace eng

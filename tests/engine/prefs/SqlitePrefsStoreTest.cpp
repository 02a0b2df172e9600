#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/base/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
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

// A file that cannot be opened reads as an empty string, so comparing a missing copy with
// non-empty bytes fails as it should.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are in the
// file when this returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Rewrites the whole file with one byte changed. A failed ASSERT leaves only this helper: the file
// stays as it was and the caller carries on.
void SetByte(const std::string& path, size_t offset, unsigned char value) {
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), offset) << path;
    bytes[offset] = static_cast<char>(value);
    WriteBytes(path, bytes);
}

// A given seed yields the same bytes on every run, because the standard fixes the output of
// mt19937, so a failing case can be repeated.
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
    // SQLite can hand back a handle even when opening fails. The message is read from it first,
    // and it still has to be closed.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        out = std::string("error: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    // Captures nothing, so it converts to the plain function pointer that sqlite3_exec wants. SQL
    // NULL arrives as a null pointer and is skipped; returning 0 lets the remaining rows and
    // statements run.
    const auto onRow = [](void* dst, int, char** cols, char**) {
        auto& s = *static_cast<std::string*>(dst);
        if (s.empty() && cols[0]) s = cols[0];
        return 0;
    };
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), onRow, &out, &err) != SQLITE_OK) out = std::string("error: ") + err;
    // The error text belongs to SQLite's allocator, and freeing null after a success does nothing.
    sqlite3_free(err);
    sqlite3_close(db);
    return out;
}

// An absent key and a value of another type both give nullopt, so a comparison with a number fails
// cleanly instead of std::get throwing.
std::optional<int32_t> IntAt(const PrefsStore& store, std::string_view key) {
    const PrefValue* v = store.Find(key);
    if (!v || !std::holds_alternative<int32_t>(*v)) return std::nullopt;
    return std::get<int32_t>(*v);
}

// A store with enough rows to span many pages, committed and closed.
void WriteHealthyStore(const std::string& path) {
    auto store = SqlitePrefsStore::Open(path);
    // No Commit here: the store saves its pending writes when it is destroyed at the end of the
    // function. The values alone take 2000 * 100 = 200000 bytes, more than 48 blocks of 4096,
    // which leaves room to cut or overwrite the middle.
    for (int i = 0; i < 2000; ++i) store->Set(fmt::format("key.{}", i), std::string(100, 'x'));
}

// Shared by the plain tests and, as a base, by both parameterized suites. Stores are locals of the
// test bodies, so they are closed before the folder is removed.
class SqlitePrefsFile : public ::testing::Test {
protected:
    QuietLog quiet_;
    TempDir dir_;
    // Built from dir_, which therefore has to be declared before it.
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
    // A delete counts as a pending change just like a write: "pending" set plus "kept" deleted
    // makes 2.
    EXPECT_EQ(store->PendingCount(), 2u);

    {
        // Another reader of the file sees only what was committed.
        const auto other = SqlitePrefsStore::Open(path_);
        EXPECT_EQ(IntAt(*other, "kept"), 1);
        EXPECT_EQ(other->Find("pending"), nullptr);
    }
    // Destroying the store is the only thing that saves the two changes, as no Commit followed
    // them.
    store.reset();
    const auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(reopened->Find("kept"), nullptr);
    EXPECT_EQ(IntAt(*reopened, "pending"), 2);
    EXPECT_TRUE(Log::Lines().empty());
}

// A forked writer commits numbered frames and reports each number through a pipe after its commit.
// The parent kills it at varying moments and checks that the file holds one whole frame, no older
// than the last one reported.
TEST_F(SqlitePrefsFile, AKilledWriterLeavesAHealthyFileWithEveryCompletedCommit) {
    constexpr int kSlots = 16;
    // Kept across rounds, since a later writer may never fall behind what an earlier one reported.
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
            // Opened only after the fork, because an SQLite connection must not be carried into a
            // child process. The parent's own store below is closed at the end of each round for
            // the same reason.
            auto store = SqlitePrefsStore::Open(path_);
            // The first round counts from 1; later rounds go on from the frame found in the file.
            int32_t frame = IntAt(*store, "frame").value_or(0);
            for (;;) { // until killed
                ++frame;
                for (int k = 0; k < kSlots; ++k) store->Set(fmt::format("slot.{}", k), frame);
                // The length follows from the frame number, so the parent can check it without
                // being told: frame 5000 gives 5000 - 4096 = 904 bytes.
                store->Set("blob", std::string(static_cast<size_t>(frame % 4096), 'b'));
                store->Set("frame", frame);
                store->Commit();
                // _exit leaves without running destructors or the parent's test code. The codes 3
                // and 4 tell a commit that left changes pending from a failed report; both show up
                // in the status printed below.
                if (store->PendingCount() != 0) ::_exit(3);
                // Sent only after the commit has returned, so a number in the pipe stands for a
                // completed commit.
                if (::write(fds[1], &frame, sizeof frame) != sizeof frame) ::_exit(4);
            }
        }
        ::close(fds[1]);
        // With the parent's copy of the write end closed, read returns 0 once the writer is gone.
        // Were it still open, the draining loop after the kill would block forever.
        int32_t got = 0;
        // Up to 30 reports are awaited so that the kill hits a writer in full swing. A writer that
        // ends early closes the pipe, which ends the loop too.
        for (int seen = 0; seen < 30 && ::read(fds[0], &got, sizeof got) == sizeof got; ++seen) lastReported = got;
        // Killing right after a report would always land at the start of a frame; the delays
        // spread the kills over the whole of one.
        constexpr useconds_t kDelaysUs[] = {37, 211, 613, 1409};
        ::usleep(kDelaysUs[round]);
        ::kill(pid, SIGKILL);
        // After the kill the child is reaped and the pipe drained, because reports sent during the
        // delay still count as completed commits.
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &got, sizeof got) == sizeof got) lastReported = got;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself: " << status;

        // Checked through plain SQLite before the store opens the file, as a store that replaced a
        // damaged file with a fresh one would hide the damage.
        ASSERT_EQ(Sql(path_, "PRAGMA integrity_check"), "ok") << "round " << round;
        const auto store = SqlitePrefsStore::Open(path_);
        ASSERT_FALSE(store->InMemoryOnly());
        const int32_t frame = IntAt(*store, "frame").value_or(-1);
        // The commit after the last report may have finished before the kill; never one before it.
        EXPECT_GE(frame, lastReported) << "round " << round;
        // The writer reports each commit before starting the next, so at most one can be
        // unreported. If 57 was the last report, the file may hold 57 or 58.
        EXPECT_LE(frame, lastReported + 1) << "round " << round;
        // Every slot was set in the same commit as "frame", so a slot with another number would
        // mean a commit was saved in part.
        for (int k = 0; k < kSlots; ++k) EXPECT_EQ(IntAt(*store, fmt::format("slot.{}", k)), frame) << "slot " << k;
        const PrefValue* blob = store->Find("blob");
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(std::get<std::string>(*blob).size(), static_cast<size_t>(frame % 4096));
    }
    EXPECT_TRUE(Log::Lines().empty());
}

// How many of WriteHealthyStore's rows are still readable on the damaged file's pages.
enum class Readable { None, Some, All };

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    Readable readable = Readable::None;
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// Damage.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Takes WithParamInterface, not TestWithParam, because SqlitePrefsFile already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class DamagedPrefsFile : public SqlitePrefsFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPrefsFile, IsMovedAsideWithOneLineAndItsReadableRowsAreRescued) {
    GetParam().make(path_);
    Log::Clear();
    const std::string original = ReadBytes(path_);
    const std::string aside = path_ + ".damaged";

    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_FALSE(store->InMemoryOnly());
    const auto rows = store->All();
    for (const auto& [key, value] : rows) {
        EXPECT_EQ(key.rfind("key.", 0), 0u) << key;
        EXPECT_EQ(value, PrefValue(std::string(100, 'x'))) << key;
    }
    switch (GetParam().readable) {
    case Readable::None: EXPECT_EQ(rows.size(), 0u); break;
    case Readable::Some:
        EXPECT_GT(rows.size(), 100u) << "the rows on intact pages";
        EXPECT_LT(rows.size(), 2000u);
        break;
    case Readable::All: EXPECT_EQ(rows.size(), 2000u); break;
    }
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
               },
               Readable::Some},
        Damage{"PageOverwritten",
               [](const std::string& p) {
                   WriteHealthyStore(p);
                   std::string bytes = ReadBytes(p);
                   const std::string noise = RandomBytes(4096, 11);
                   bytes.replace(3 * 4096, noise.size(), noise);
                   WriteBytes(p, bytes);
               },
               Readable::Some},
        Damage{"OtherSchema", [](const std::string& p) { Sql(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
        Damage{"PrefsTableOfAnotherLayout",
               [](const std::string& p) { Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); }},
        // SQLite refuses to read a schema format from the future ("unsupported file format").
        Damage{"UnsupportedSchemaFormat",
               [](const std::string& p) {
                   WriteHealthyStore(p);
                   SetByte(p, 47, 0xff);
               },
               Readable::All}),
    [](const auto& info) { return std::string(info.param.name); });

// With ".damaged" and ".damaged.1" taken, the next free name is ".damaged.2". All parts of the
// database have to move under that one name.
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
    // SQLite looks for the log under the database name plus "-wal", so the suffix has to follow
    // the new name for the pair to stay together.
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
    // The changed schema_version makes the store's open connection read the schema again, so its
    // next commit runs into the missing page.
    store->Set("pending", int32_t{2});
    store->Commit();
    EXPECT_FALSE(store->InMemoryOnly());
    // The commit that met the damage also finishes the job: the file is replaced and the write
    // saved within one call.
    EXPECT_EQ(store->PendingCount(), 0u);
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u) << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_NE(lines[0].find(path_ + ".damaged "), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::exists(path_ + ".damaged"));
    store.reset();

    const auto reopened = SqlitePrefsStore::Open(path_);
    // This value was no longer pending when the file broke, so the replacement has to be filled
    // with everything the store holds, not just the unsaved changes.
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
    EXPECT_EQ(Log::Lines().size(), 1u) << "not again at every commit";
    store.reset();
    ASSERT_EQ(Log::Lines().size(), 2u) << "what is lost at quit is said";
    EXPECT_NE(Log::Lines()[1].find("1 changes could not be saved"), std::string::npos) << Log::Lines()[1];
}

// The file-size limit makes every write past it fail, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Must come before the limit: by default SIGXFSZ ends the process, while with the signal
        // ignored the write just fails with an error.
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        // Only the soft limit is lowered. The hard limit stays, so a process without privileges
        // can raise the soft one again.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse order, so the signal is ignored for as long as the limit is in force.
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
        // 64 KiB cannot take the 512 KiB value set next, so each commit in this block fails.
        const FileSizeLimit full(64 * 1024);
        store->Set("big", std::string(512 * 1024, 'g'));
        store->Set("small", int32_t{2});
        store->Commit();
        store->Commit();
        store->Commit();
        // Failed commits keep both changes pending, and reads go on giving the new values.
        EXPECT_EQ(store->PendingCount(), 2u);
        EXPECT_EQ(IntAt(*store, "small"), 2);
        ASSERT_EQ(Log::Lines().size(), 1u) << "one line for a run of failures";
        EXPECT_NE(Log::Lines()[0].find(path_), std::string::npos) << Log::Lines()[0];
    }
    // The limit is already lifted but nothing has been retried. "small" would have fitted by
    // itself, so still finding 1 shows that a commit is saved whole or not at all.
    EXPECT_EQ(IntAt(*SqlitePrefsStore::Open(path_), "small"), 1) << "nothing of the failed commit reached the file";
    // No new write is needed: the pending changes alone make this commit try again.
    store->Commit();
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_EQ(Log::Lines().size(), 2u) << "the recovery is said too";
    store.reset();

    const auto reopened = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(IntAt(*reopened, "small"), 2);
    ASSERT_NE(reopened->Find("big"), nullptr);
    EXPECT_EQ(std::get<std::string>(*reopened->Find("big")).size(), 512u * 1024u);
}

// ---------- A store that can be read but not written ----------

// What a player would lose if a store that cannot be written were treated as empty.
const std::vector<std::pair<std::string, PrefValue>> kProgress = {
    {"Booster", 7.5f}, {"CurrentLang", std::string("German")}, {"TotalCoins", int32_t{1234}}};

// The text in "when" tells which of a test's several checks failed. A failed ASSERT ends only this
// helper, not the test calling it.
void ExpectProgress(const PrefsStore& store, const char* when) {
    for (const auto& [key, value] : kProgress) {
        const PrefValue* got = store.Find(key);
        ASSERT_NE(got, nullptr) << key << ", " << when;
        EXPECT_EQ(*got, value) << key << ", " << when;
    }
}

// Mounts made here stay inside this process: the first call moves it into a mount namespace of
// its own, so a test that dies leaves nothing mounted behind. Empty, or why that is not possible.
std::string PrivateMounts() {
    // The static runs the lambda once per process; later callers get the remembered result, a
    // failure included.
    static const std::string error = []() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0) return fmt::format("no mount namespace of our own ({})", std::strerror(errno));
        // A new mount namespace can still pass mounts on to the one it was copied from. Marking
        // the whole tree private stops that.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return fmt::format("mounts cannot be made private ({})", std::strerror(errno));
        return {};
    }();
    return error;
}

// Tries it for real instead of reading permission bits, which root is not bound by. With O_EXCL,
// success means a new file was created, and the probe is removed again.
bool CanCreateFileIn(const std::string& folder) {
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The inode flag that stops even root from creating files in a folder; empty, or why it cannot be set.
std::string SetImmutable(const std::string& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return std::strerror(errno);
    int flags = 0;
    std::string error;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) error = std::strerror(errno);
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // Flags are written only if they could be read, so the folder's other flags are kept. The
    // error text is taken before close, which may change errno.
    if (error.empty() && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = std::strerror(errno);
    ::close(fd);
    return error;
}

// What the store is expected to hold responsible for a failed write; it selects the branch of
// KeepsEveryValueRead.
enum class Blame {
    File,     // set aside like a damaged store, its values carried into a fresh one
    Location, // the file is left alone; the store plays on in memory and retries
};

// Everything a case changes outside the store, undone when the test ends however it ends, so
// that the folder can be removed.
using Undo = std::vector<std::function<void()>>;

// One way to make a written store unwritable. The hooks run in the order prepare, block, lift,
// with the store written after the first and opened again after the second. "prepare" may be null;
// "lift" is called unchecked for Blame::Location, so those cases must supply it.
struct WriteBlock {
    const char* name;
    Blame blame;
    // Run on the empty folder before the store is written there; why it cannot be done, or empty.
    std::function<std::string(const std::string& folder, Undo& undo)> prepare;
    // Run on the written and closed store; why it cannot be done, or empty.
    std::function<std::string(const std::string& path, Undo& undo)> block;
    // Gives a blamed location back.
    std::function<void(const std::string& path)> lift;
};

void PrintTo(const WriteBlock& b, std::ostream* os) { *os << b.name; }

std::string Folder(const std::string& path) { return fs::path(path).parent_path().string(); }

class UnwritablePrefsFile : public SqlitePrefsFile, public ::testing::WithParamInterface<WriteBlock> {
protected:
    // Runs before the base class removes the temp folder, and also after a skip. The order is
    // reversed because later steps build on earlier ones: an immutable folder refuses chmod until
    // its flag is cleared.
    ~UnwritablePrefsFile() override {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    }
    Undo undo_;
    // One level below the temp folder, so that a case can lock or mount over a folder of its own.
    const std::string file_ = dir_.File("profile/profile.sqlite3");
};

TEST_P(UnwritablePrefsFile, KeepsEveryValueRead) {
    const WriteBlock& c = GetParam();
    fs::create_directories(Folder(file_));
    if (c.prepare)
        if (const std::string why = c.prepare(Folder(file_), undo_); !why.empty()) GTEST_SKIP() << why;
    {
        // Closing the store at the end of this block saves the values, so the file is complete
        // before anything blocks it.
        auto store = SqlitePrefsStore::Open(file_);
        for (const auto& [key, value] : kProgress) store->Set(key, value);
    }
    if (const std::string why = c.block(file_, undo_); !why.empty()) GTEST_SKIP() << why;
    // The empty suffix comes first and the database exists, so before[0] is the database itself;
    // the check for a blamed location relies on that.
    std::vector<std::pair<std::string, std::string>> before; // the file and its sidecars, as they were
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (fs::exists(file_ + suffix)) before.emplace_back(suffix, ReadBytes(file_ + suffix));
    Log::Clear();

    auto store = SqlitePrefsStore::Open(file_);
    ExpectProgress(*store, "after opening");
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u) << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_NE(lines[0].find(file_ + " "), std::string::npos) << lines[0];

    if (c.blame == Blame::File) {
        const std::string aside = file_ + ".damaged";
        EXPECT_FALSE(store->InMemoryOnly());
        EXPECT_NE(lines[0].find(aside + " "), std::string::npos) << lines[0];
        for (const auto& [suffix, bytes] : before)
            EXPECT_TRUE(ReadBytes(aside + suffix) == bytes) << "moved aside unchanged: " << aside + suffix;
        // Read through a second store while the first is still open: the values must have been
        // carried over by the opening itself, not left for a later commit.
        ExpectProgress(*SqlitePrefsStore::Open(file_), "in the fresh file before any commit");
        store->Set("later", int32_t{9});
    } else {
        EXPECT_TRUE(store->InMemoryOnly());
        EXPECT_NE(lines[0].find("memory only"), std::string::npos) << lines[0];
        store->Set("later", int32_t{9});
        store->Commit();
        store->Commit();
        // Only "later" is pending. The three values read from the file are not counted as changes.
        EXPECT_EQ(store->PendingCount(), 1u);
        EXPECT_EQ(Log::Lines().size(), 1u) << "said once, not at every commit";
        EXPECT_TRUE(ReadBytes(file_) == before[0].second) << "a file that is not at fault is left alone";
        EXPECT_FALSE(fs::exists(file_ + ".damaged"));

        c.lift(file_);
        // The same store object goes back from memory to its file here; nothing is reopened.
        store->Commit();
        EXPECT_FALSE(store->InMemoryOnly());
        EXPECT_EQ(store->PendingCount(), 0u);
        EXPECT_EQ(Log::Lines().size(), 2u) << "the recovery is said too";
    }
    store.reset();

    const auto reopened = SqlitePrefsStore::Open(file_);
    ExpectProgress(*reopened, "in the next run");
    EXPECT_EQ(IntAt(*reopened, "later"), 9);
    EXPECT_FALSE(reopened->InMemoryOnly());
}

// Tries permission bits first and adds the immutable flag only if files can still be created. Each
// change registers its undo at once, so a skip halfway is cleaned up as well.
std::string ReadOnlyFolder(const std::string& path, Undo& undo) {
    const std::string folder = Folder(path);
    ::chmod(folder.c_str(), 0555);
    undo.push_back([folder] { ::chmod(folder.c_str(), 0755); });
    if (!CanCreateFileIn(folder)) return {};
    // Root ignores permission bits, but not the immutable flag.
    if (const std::string error = SetImmutable(folder, true); !error.empty())
        return "permissions do not stop this user and the immutable flag cannot be set: " + error;
    undo.push_back([folder] { SetImmutable(folder, false); });
    return CanCreateFileIn(folder) ? "nothing here stops this user creating files" : "";
}

// The flag has to go first, since chmod fails on an immutable folder. Its result is ignored, as
// the flag may never have been set.
void WritableFolder(const std::string& path) {
    SetImmutable(Folder(path), false);
    ::chmod(Folder(path).c_str(), 0755);
}

std::string ReadOnlyMount(const std::string& path, Undo& undo) {
    const std::string folder = Folder(path);
    if (std::string why = PrivateMounts(); !why.empty()) return why;
    // Binding the folder onto itself makes it a mount of its own, so the next call can turn just
    // this folder read-only and not the file system around it.
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return fmt::format("cannot bind-mount a folder ({})", std::strerror(errno));
    // Registered before the remount, so the bind is undone even if that fails. MNT_DETACH works
    // even while files there are still open.
    undo.push_back([folder] { ::umount2(folder.c_str(), MNT_DETACH); });
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return fmt::format("cannot make a mount read-only ({})", std::strerror(errno));
    return {};
}

// The same remount without MS_RDONLY drops the read-only state.
void WritableMount(const std::string& path) {
    const std::string folder = Folder(path);
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr), 0) << std::strerror(errno);
}

std::string SmallDisk(const std::string& folder, Undo& undo) {
    if (std::string why = PrivateMounts(); !why.empty()) return why;
    // Mounted before the store is written, because a mount made later would hide the file under
    // it. 256 KiB holds the small store and is quickly filled.
    if (::mount("meadow-test", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
        return fmt::format("cannot mount a small disk ({})", std::strerror(errno));
    undo.push_back([folder] { ::umount2(folder.c_str(), MNT_DETACH); });
    return {};
}

std::string FillDisk(const std::string& path, Undo&) {
    const std::string filler = Folder(path) + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return std::strerror(errno);
    const std::string block(4096, 'f');
    // Writes until the disk refuses. 256 KiB is 64 blocks of 4096 bytes, less what the store
    // already takes.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Saved before close can change it. An end for another reason than ENOSPC skips the test, as
    // the disk would not be full.
    const int error = errno;
    ::close(fd);
    return error == ENOSPC ? "" : fmt::format("filling the disk ended with {}", std::strerror(error));
}

void EmptyDisk(const std::string& path) { ::unlink((Folder(path) + "/filler").c_str()); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnwritablePrefsFile,
    ::testing::Values(
        WriteBlock{"ReadOnlyFolder", Blame::Location, nullptr, ReadOnlyFolder, WritableFolder},
        WriteBlock{"ReadOnlyMount", Blame::Location, nullptr, ReadOnlyMount, WritableMount},
        WriteBlock{"FullDisk", Blame::Location, SmallDisk, FillDisk, EmptyDisk},
        WriteBlock{"StrayJournal", Blame::File, nullptr,
                   [](const std::string& p, Undo&) {
                       // Lies beside an otherwise healthy database, so it is among the sidecars
                       // that must turn up unchanged next to the moved file.
                       WriteBytes(p + "-journal", RandomBytes(4096, 5));
                       return std::string();
                   },
                   nullptr},
        WriteBlock{"NewerWriteVersion", Blame::File, nullptr,
                   [](const std::string& p, Undo&) {
                       // Byte 18 of the header is the write version of the file format. With 3
                       // there and the read version left alone, SQLite can read the file but will
                       // not write to it.
                       SetByte(p, 18, 3);
                       return std::string();
                   },
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsFile, ANewFileIsPrivateWhateverTheUmask) {
    // With a mask of 0 nothing trims the mode asked for, so 0600 can only come from the store. The
    // mask belongs to the whole process and is put back right after the open.
    const mode_t oldMask = ::umask(0);
    auto store = SqlitePrefsStore::Open(path_);
    ::umask(oldMask);
    store->Set("k", int32_t{1});
    store->Commit();
    // Checked while the store is open, because SQLite removes the log when the last connection
    // closes.
    for (const std::string& p : {path_, path_ + "-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        // The mask 07777 drops the file type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << p;
    }
}

TEST_F(SqlitePrefsFile, RowsThisVersionCannotReadAreSkippedAndKept) {
    // The temporary store is destroyed at the end of this statement, which saves the value before
    // the rows are added.
    SqlitePrefsStore::Open(path_)->Set("known", int32_t{4});
    // 9999999999 is above 2147483647, the largest int32_t, so it must be skipped, not cut down to
    // fit.
    Sql(path_, "INSERT INTO prefs VALUES('future', 9, 1, NULL, NULL), ('huge', 0, 9999999999, NULL, NULL)");

    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(IntAt(*store, "known"), 4);
    EXPECT_EQ(store->Find("future"), nullptr);
    EXPECT_EQ(store->Find("huge"), nullptr);
    // One line covers both skipped rows.
    EXPECT_EQ(Log::Lines().size(), 1u);
    store->Set("known", int32_t{5});
    store.reset();
    // "known", "future" and "huge" make 3. A save that rewrote the table from the values in memory
    // would leave only one row.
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
        // Copied into a string at once, as the pointer from getenv may not outlive the setenv
        // calls below.
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // A null value unsets the variable, which keeps "unset" and "empty" apart as separate cases.
    const auto put = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        // Only EXPECT is used in this loop: an ASSERT would return early and leave the changed
        // environment to later tests.
        put("HOME", c.home);
        EXPECT_EQ(SqlitePrefsStore::DefaultPath(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

} // namespace
} // namespace eng

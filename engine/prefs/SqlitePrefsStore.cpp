#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/base/Log.h"
#include "engine/prefs/PrefsFile.h"
#include "engine/prefs/PrefsRecovery.h"
#include "engine/prefs/PrefsRow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {
namespace fs = std::filesystem;

// Commit runs on the main thread between frames, and so does every attempt to reach the file again:
// waiting for another process's lock would stall the game, and the queued writes are retried next
// frame anyway. Opening happens once, at start-up, and the last commit at quit: there giving up
// would mean a whole run, or its end, without saving.
constexpr int kCommitBusyTimeoutMs = 3;
constexpr int kOpenBusyTimeoutMs = 2000;
// How many keys the line about changes lost at quit names before it only counts.
constexpr size_t kLostKeysNamed = 8;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures of a read that wants to write beside the file: the shared-memory index of the log, or
// the rollback of a journal left behind. A folder that cannot be written refuses both, a full
// disk too.
bool NeedsWritableFolder(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
           primary == SQLITE_IOERR;
}

// Runs `sql` to the end and keeps the first column of the first row (how PRAGMAs answer).
int RunAll(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK || st == nullptr) return rc; // nullptr: the text held no statement
    bool seenRow = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (seenRow || !first) continue;
        seenRow = true;
        const auto* text = sqlite3_column_text(st, 0);
        *first = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first few keys of a list for a log line, then how many more.
std::string NameKeys(const std::vector<std::string>& keys) {
    const size_t named = std::min(keys.size(), kLostKeysNamed);
    const auto end = keys.begin() + static_cast<std::ptrdiff_t>(named);
    std::string out = fmt::format("{}", fmt::join(keys.begin(), end, ", "));
    if (named < keys.size()) out += fmt::format(" and {} more", keys.size() - named);
    return out;
}

int StepOnce(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

} // namespace

SqlitePrefsStore::SqlitePrefsStore(std::string path) : path_(std::move(path)), keepsFile_(path_ != ":memory:") {}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
    if (!store->keepsFile_) return store; // asked for, so not worth a line; never a file of that name
    store->OpenFile();
    // From here on every wait for the file happens inside a frame.
    store->UseWait(kCommitBusyTimeoutMs);
    return store;
}

void SqlitePrefsStore::UseWait(int ms) {
    waitMs_ = ms;
    if (db_) sqlite3_busy_timeout(db_, ms);
}

void SqlitePrefsStore::OpenFile() {
    const std::string& path = path_;
    waitMs_ = kOpenBusyTimeoutMs;
    std::string reason;
    if (!PrepareFile(reason)) {
        lastError_ = reason;
        Detach(fmt::format(
            "prefs: cannot use {} ({}); keeping preferences in memory only and trying again at each commit", path,
            reason));
        return;
    }
    bool journalInTheWay = false;
    OpenResult result = Load(reason, journalInTheWay);
    // SQLite could not read it: nothing came out of it, and what can be brought back is looked for.
    const bool unreadable = result == OpenResult::Damaged;
    if (result == OpenResult::Unavailable) {
        lastError_ = reason;
        Detach(fmt::format(
            "prefs: cannot read {} ({}); keeping preferences in memory only and trying again at each commit", path,
            reason));
        return;
    }
    if (result == OpenResult::Ok && journalInTheWay) {
        // Our store never writes a rollback journal, so one beside it is not ours to replay.
        result = OpenResult::Damaged;
        reason = "a rollback journal beside it that is not ours";
    }
    bool created = false;
    if (result == OpenResult::Ok) result = Connect(reason, created);
    if (result == OpenResult::Unavailable) {
        lastError_ = reason;
        Detach(fmt::format("prefs: cannot write {} ({}); playing on with its {} preferences in memory only "
                           "and trying again at each commit",
                           path, reason, values_.Size()));
        return;
    }
    // The values read go into the fresh file now, not at the first frame's end: a crash before it
    // must not leave an empty profile where a readable one was.
    if (result == OpenResult::Damaged) {
        if (unreadable) Restore();
        if (SetAside(reason, true)) Commit();
        return;
    }
    if (!failedRows_.empty())
        RepairRows();
    else
        KeepLastGood();
}

void SqlitePrefsStore::Restore() {
    auto recovered = prefsrecovery::Recover(path_);
    for (auto& [key, value] : recovered.rows) values_.Set(key, std::move(value));
    recoveryNote_ = recovered.Describe(prefsrecovery::LastGoodPath(path_));
}

void SqlitePrefsStore::RepairRows() {
    const auto copy = prefsrecovery::ReadLastGood(path_);
    size_t restored = 0;
    for (const std::string& key : failedRows_) {
        const PrefValue* good = nullptr;
        if (copy)
            if (const auto it = copy->find(key); it != copy->end()) good = &it->second;
        if (good) {
            Set(key, *good);
            ++restored;
        } else {
            Delete(key); // the changed row and any check left without one
        }
    }
    Log::Warningf("prefs: {} preferences in {} changed on disk behind its back ({}); restored {} from the last good "
                  "copy {}, {} that it does not hold go back to their defaults",
                  failedRows_.size(), path_, NameKeys(failedRows_), restored, prefsrecovery::LastGoodPath(path_),
                  failedRows_.size() - restored);
    failedRows_.clear();
    Commit();
}

void SqlitePrefsStore::KeepLastGood() {
    // Only a profile that passed every check is worth keeping, and only one with something in it.
    if (values_.Size() == 0 || !db_) return;
    std::string error;
    if (!prefsrecovery::WriteLastGood(db_, path_, error))
        Log::Warningf("prefs: could not keep a last good copy of {} at {} ({}); playing on without one", path_,
                      prefsrecovery::LastGoodPath(path_), error);
}

std::string SqlitePrefsStore::DefaultPath() {
    // Relative values are ignored, as the XDG base directory rules ask.
    const auto absolute = [](const char* v) { return v != nullptr && v[0] == '/'; };
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (absolute(xdg)) return (fs::path(xdg) / "meadowrun" / "profile.sqlite3").string();
    const char* home = std::getenv("HOME");
    if (absolute(home)) return (fs::path(home) / ".local" / "share" / "meadowrun" / "profile.sqlite3").string();
    return {};
}

bool SqlitePrefsStore::PrepareFile(std::string& reason) {
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            reason = fmt::format("cannot create folder {}: {}", parent.string(), ec.message());
            return false;
        }
    }
    // Created here rather than by SQLite so that the profile is private from its first byte;
    // SQLite gives its -wal and -shm files the same mode.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600); // in case the umask took bits away from the owner
        ::close(fd);
        return true;
    }
    const int error = errno;
    if (error == EEXIST || ::access(path_.c_str(), F_OK) == 0) return true; // a read-only place may still hold it
    reason = fmt::format("cannot create the file: {}", std::strerror(error));
    return false;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Load(std::string& reason, bool& journalInTheWay) {
    values_.DeleteAll();
    if (auto unreadable = prefsfile::UnreadableHeader(path_)) {
        reason = std::move(*unreadable);
        return OpenResult::Damaged;
    }
    int code = SQLITE_OK;
    OpenResult result = Read(false, reason, code);
    // With no log to miss, the file alone holds every committed value, and reading it as a file
    // nothing changes needs nothing written beside it.
    if (result == OpenResult::Unavailable && NeedsWritableFolder(code) && !prefsfile::HasLogContent(path_)) {
        std::string again;
        int ignored = SQLITE_OK;
        values_.DeleteAll();
        const OpenResult second = Read(true, again, ignored);
        if (second != OpenResult::Unavailable) {
            result = second;
            if (second == OpenResult::Damaged) reason = std::move(again);
            journalInTheWay = code == SQLITE_READONLY_ROLLBACK;
        }
    }
    if (result != OpenResult::Ok) values_.DeleteAll();
    return result;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Read(bool immutable, std::string& reason, int& code) {
    // Read through a read-only connection: closing a read-write one lets SQLite delete the -wal
    // of a damaged file, and that log belongs with what is moved aside.
    sqlite3* reader = nullptr;
    const std::string target = immutable ? prefsfile::ImmutableUri(path_) : path_;
    const int rc = sqlite3_open_v2(target.c_str(), &reader, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0),
                                   nullptr);
    OpenResult result = OpenResult::Ok;
    if (rc != SQLITE_OK) {
        reason = reader ? sqlite3_errmsg(reader) : sqlite3_errstr(rc);
        code = reader ? sqlite3_extended_errcode(reader) : rc;
        result = IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    } else {
        sqlite3_busy_timeout(reader, kOpenBusyTimeoutMs);
        result = Inspect(reader, reason, code);
    }
    sqlite3_close_v2(reader);
    return result;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Inspect(sqlite3* db, std::string& reason, int& code) {
    const auto sqliteFailure = [&] {
        reason = sqlite3_errmsg(db);
        code = sqlite3_extended_errcode(db);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    std::string check;
    if (RunAll(db, "PRAGMA quick_check", &check) != SQLITE_OK) return sqliteFailure();
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        return OpenResult::Damaged;
    }
    std::string objects;
    if (RunAll(db, "SELECT count(*) FROM sqlite_master", &objects) != SQLITE_OK) return sqliteFailure();
    if (objects == "0") return OpenResult::Ok; // a fresh file: Connect makes the table

    std::string problem;
    bool checked = false;
    if (prefsrow::CheckLayout(db, problem, &checked) != SQLITE_OK) return sqliteFailure();
    if (!problem.empty()) {
        reason = std::move(problem);
        return OpenResult::Damaged;
    }
    prefsrecovery::TableContent content;
    if (prefsrecovery::ReadContent(db, checked, content) != SQLITE_OK) return sqliteFailure();
    for (auto& [key, value] : content.rows) values_.Set(key, std::move(value));
    failedRows_ = std::move(content.failed);
    // A row of a kind this version does not know is a newer version's, unless the last good copy
    // holds the same key as a value this version wrote: then a byte changed its kind.
    size_t unknown = content.unreadable.size();
    if (unknown > 0 && content.checked) {
        if (const auto copy = prefsrecovery::ReadLastGood(path_))
            for (std::string& key : content.unreadable)
                if (copy->contains(key)) {
                    failedRows_.push_back(std::move(key));
                    --unknown;
                }
    }
    if (unknown > 0)
        Log::Warningf("prefs: {} rows in {} hold values this version cannot read; they are left as they are", unknown,
                      path_);
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Connect(std::string& reason, bool& created) {
    CloseDb();
    created = false;
    // SQLite would open such a file and refuse only the first write; asking the header is clearer.
    if (auto unwritable = prefsfile::UnwritableHeader(path_)) {
        reason = std::move(*unwritable);
        return OpenResult::Damaged;
    }
    // A session that could only read the file left its log and index as read-only as the file was;
    // SQLite would then refuse every write long after the file itself became writable.
    prefsfile::MakeSidecarsWritable(path_);
    OpenResult result = OpenResult::Ok;
    if (const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); rc != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        result = IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    } else if (sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite falls back to reading when the system refuses to open the file for writing.
        reason = "the system lets it be read but not written";
        result = OpenResult::Unavailable;
    } else {
        result = SetUpForWriting(reason, created);
    }
    if (result != OpenResult::Ok) CloseDb();
    return result;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::SetUpForWriting(std::string& reason, bool& created) {
    const auto sqliteFailure = [&] {
        reason = sqlite3_errmsg(db_);
        return IsDamage(sqlite3_extended_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    sqlite3_busy_timeout(db_, waitMs_);
    // Write-ahead logging with NORMAL sync survives a killed process without an fsync per frame;
    // the size limit keeps the log from staying at its high-water mark after a burst of writes.
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA journal_size_limit=1048576"})
        if (RunAll(db_, sql) != SQLITE_OK) return sqliteFailure();
    std::string objects;
    if (RunAll(db_, "SELECT count(*) FROM sqlite_master", &objects) != SQLITE_OK) return sqliteFailure();
    created = objects == "0";
    std::string problem;
    bool checked = false;
    if (created) {
        if (RunAll(db_, prefsrow::kCreateTable) != SQLITE_OK || RunAll(db_, prefsrow::kCreateChecks) != SQLITE_OK)
            return sqliteFailure();
    } else {
        if (prefsrow::CheckLayout(db_, problem, &checked) != SQLITE_OK) return sqliteFailure();
        if (!problem.empty()) {
            reason = std::move(problem);
            return OpenResult::Damaged;
        }
        if (!checked && prefsrecovery::AddChecks(db_) != SQLITE_OK) return sqliteFailure();
    }
    if (!Prepare(reason)) return OpenResult::Unavailable;
    // Taking the write lock is the first step that needs the folder, the file and the disk to
    // accept writes; finding out now beats finding out at the first frame's end.
    if (StepOnce(begin_) != SQLITE_DONE) return sqliteFailure();
    RunAll(db_, "ROLLBACK");
    return OpenResult::Ok;
}

bool SqlitePrefsStore::Prepare(std::string& reason) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM prefs"},
        {&upsertCheck_, "INSERT OR REPLACE INTO prefs_check(key, sum) VALUES(?1, ?2)"},
        {&eraseCheck_, "DELETE FROM prefs_check WHERE key = ?1"},
        {&eraseAllChecks_, "DELETE FROM prefs_check"},
    };
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SqlitePrefsStore::CloseDb() {
    for (sqlite3_stmt** st :
         {&begin_, &commit_, &upsert_, &erase_, &eraseAll_, &upsertCheck_, &eraseCheck_, &eraseAllChecks_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePrefsStore::Detach(const std::string& line) {
    CloseDb();
    if (!saidDetached_) Log::Error(line);
    saidDetached_ = true;
}

void SqlitePrefsStore::QueueEverything() {
    pending_.clear();
    pendingDeleteAll_ = false;
    for (auto& [key, value] : values_.All()) pending_.emplace(std::move(key), std::move(value));
}

bool SqlitePrefsStore::SetAside(const std::string& why, bool atOpen) {
    CloseDb();
    std::string error;
    const auto aside = prefsfile::MoveAside(path_, error);
    if (!aside) {
        Detach(fmt::format("prefs: {} is damaged ({}) and could not be moved aside ({}); keeping preferences in memory "
                           "only and trying again at each commit",
                           path_, why, error));
        return false;
    }
    bool created = false;
    if (!PrepareFile(error) || Connect(error, created) != OpenResult::Ok) {
        Detach(fmt::format("prefs: moved damaged store {} aside to {} ({}), but a fresh store cannot be created ({}); "
                           "keeping preferences in memory only and trying again at each commit",
                           path_, *aside, why, error));
        return false;
    }
    QueueEverything();
    if (!atOpen)
        Log::Warningf("prefs: {} was damaged while in use ({}); moved it aside to {} and saving every preference to a "
                      "fresh store",
                      path_, why, *aside);
    else if (values_.Size() == 0)
        Log::Warningf("prefs: moved damaged store {} aside to {} ({}); starting with empty preferences{}", path_,
                      *aside, why,
                      recoveryNote_.empty() ? "" : fmt::format(" (nothing could be brought back: {})", recoveryNote_));
    else if (!recoveryNote_.empty())
        Log::Warningf(
            "prefs: moved damaged store {} aside to {} ({}); brought back {} preferences into a fresh store: {}", path_,
            *aside, why, values_.Size(), recoveryNote_);
    else
        Log::Warningf("prefs: moved damaged store {} aside to {} ({}); carrying its {} preferences into a fresh store",
                      path_, *aside, why, values_.Size());
    return true;
}

bool SqlitePrefsStore::Reconnect() {
    std::string reason;
    if (!PrepareFile(reason)) {
        lastError_ = reason;
        return false;
    }
    bool created = false;
    switch (Connect(reason, created)) {
    case OpenResult::Ok:
        // Memory is what the player has; a file made just now has none of it yet.
        if (created) QueueEverything();
        return true;
    case OpenResult::Damaged:
        return SetAside(reason, false);
    case OpenResult::Unavailable:
        lastError_ = reason;
        return false;
    }
    return false;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    // Quitting is not a frame: the last commit may wait for a lock as opening does.
    UseWait(kOpenBusyTimeoutMs);
    Commit();
    if (!pending_.empty() || pendingDeleteAll_) {
        std::vector<std::string> keys;
        if (pendingDeleteAll_) keys.emplace_back("(every key deleted)");
        for (const auto& entry : pending_) keys.push_back(entry.first);
        Log::Errorf("prefs: {} changes could not be saved to {} before closing and are lost ({}): {}", keys.size(),
                    path_, lastError_, NameKeys(keys));
    }
    if (db_) RunAll(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    CloseDb();
}

const PrefValue* SqlitePrefsStore::Find(std::string_view key) const { return values_.Find(key); }

void SqlitePrefsStore::Set(std::string_view key, PrefValue value) {
    if (keepsFile_) {
        const auto it = pending_.find(key);
        if (it != pending_.end())
            it->second = value;
        else
            pending_.emplace(std::string(key), value);
    }
    values_.Set(key, std::move(value));
}

void SqlitePrefsStore::Delete(std::string_view key) {
    // Queued even when the key is absent in memory: a row this version could not read may sit
    // under it in the file, and the caller asked for the key to be gone.
    if (keepsFile_) {
        const auto it = pending_.find(key);
        if (it != pending_.end())
            it->second.reset();
        else
            pending_.emplace(std::string(key), std::nullopt);
    }
    values_.Delete(key);
}

void SqlitePrefsStore::DeleteAll() {
    values_.DeleteAll();
    pending_.clear();
    pendingDeleteAll_ = keepsFile_;
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefsStore::All() const { return values_.All(); }

bool SqlitePrefsStore::Commit() {
    if (pending_.empty() && !pendingDeleteAll_) return false;
    // In memory only: every commit with something to save is a chance that the place was fixed.
    if (!db_ && !(keepsFile_ && Reconnect())) return false;
    std::string reason;
    int code = SQLITE_OK;
    bool saved = WritePending(reason, code);
    // Everything is still in memory, so a file damaged under us loses nothing if it is replaced now.
    if (!saved && IsDamage(code) && SetAside(reason, false)) saved = WritePending(reason, code);
    if (!db_) return false; // the damage left nowhere to write; SetAside said so
    const size_t changes = pending_.size() + (pendingDeleteAll_ ? 1 : 0);
    if (!saved) {
        lastError_ = reason;
        // A full disk fails every frame; one line says so, the next success says it is over.
        if (failedCommits_++ == 0)
            Log::Errorf("prefs: could not save {} changes to {} ({}); keeping them to retry on the next commit",
                        changes, path_, reason);
        return false;
    }
    if (saidDetached_)
        Log::Infof("prefs: {} can be written again; saved the {} changes kept in memory", path_, changes);
    else if (failedCommits_ > 0)
        Log::Infof("prefs: saved {} queued changes to {} after {} failed attempts", changes, path_, failedCommits_);
    saidDetached_ = false;
    failedCommits_ = 0;
    pending_.clear();
    pendingDeleteAll_ = false;
    return keepsFile_;
}

bool SqlitePrefsStore::WritePending(std::string& reason, int& code) {
    const auto fail = [&] {
        reason = sqlite3_errmsg(db_);
        code = sqlite3_extended_errcode(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (StepOnce(begin_) != SQLITE_DONE) return fail();
    if (pendingDeleteAll_ && (StepOnce(eraseAll_) != SQLITE_DONE || StepOnce(eraseAllChecks_) != SQLITE_DONE))
        return fail();
    for (const auto& [key, value] : pending_) {
        if (value) {
            prefsrow::BindValue(upsert_, key, *value);
            if (StepOnce(upsert_) != SQLITE_DONE) return fail();
            sqlite3_bind_text(upsertCheck_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(upsertCheck_, 2, prefsrow::RowSum(key, *value));
            if (StepOnce(upsertCheck_) != SQLITE_DONE) return fail();
            continue;
        }
        sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (StepOnce(erase_) != SQLITE_DONE) return fail();
        sqlite3_bind_text(eraseCheck_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (StepOnce(eraseCheck_) != SQLITE_DONE) return fail();
    }
    if (StepOnce(commit_) != SQLITE_DONE) return fail();
    return true;
}

} // namespace eng

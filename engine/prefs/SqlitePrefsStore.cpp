#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {
namespace fs = std::filesystem;

enum class Kind : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)"
    " WITHOUT ROWID";

struct Column {
    const char* name;
    const char* type;
    int pk;
};
constexpr Column kColumns[] = {
    {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"ival", "INTEGER", 0}, {"fval", "REAL", 0}, {"sval", "TEXT", 0},
};

// Commit runs on the main thread between frames: waiting long for another process's lock would
// stall the game, and the queued writes are retried next frame anyway. Opening happens once, at
// start-up, where giving up would mean a whole run without saving.
constexpr int kCommitBusyTimeoutMs = 50;
constexpr int kOpenBusyTimeoutMs = 2000;

// Files that belong to a database and must travel with it when it is moved aside: a stale log
// left next to a fresh file would be replayed into it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

int StepOnce(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

std::string ColumnString(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool TakenAsTarget(const std::string& p) {
    if (Exists(p)) return true;
    for (const char* s : kSidecars)
        if (Exists(p + s)) return true;
    return false;
}

// Renames the file (and its sidecars) to the first free `<path>.damaged[.N]`; nullopt with
// `error` set when the file itself could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    std::string target = path + ".damaged";
    for (int n = 1; TakenAsTarget(target); ++n) {
        if (n > 999) {
            error = "a thousand damaged copies are already there";
            return std::nullopt;
        }
        target = fmt::format("{}.damaged.{}", path, n);
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    for (const char* s : kSidecars) {
        const std::string from = path + s;
        if (!Exists(from)) continue;
        if (std::rename(from.c_str(), (target + s).c_str()) != 0) ::unlink(from.c_str());
    }
    return target;
}

void BindValue(sqlite3_stmt* st, const std::string& key, const PrefValue& value) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, static_cast<int>(value.index())); // variant order is Kind's order
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(st, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // SQLite keeps NaN as NULL; loading maps NULL back to NaN.
        if (!std::isnan(*f)) sqlite3_bind_double(st, 4, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(st, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

// One row as a value; nullopt for a row this version cannot read (left in the file untouched).
std::optional<PrefValue> ReadRow(sqlite3_stmt* st) {
    switch (static_cast<Kind>(sqlite3_column_int(st, 1))) {
    case Kind::Int: {
        if (sqlite3_column_type(st, 2) != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return PrefValue(static_cast<int32_t>(v));
    }
    case Kind::Float:
        if (sqlite3_column_type(st, 3) == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        return PrefValue(static_cast<float>(sqlite3_column_double(st, 3)));
    case Kind::String:
        if (sqlite3_column_type(st, 4) == SQLITE_NULL) return std::nullopt;
        return PrefValue(ColumnString(st, 4));
    }
    return std::nullopt;
}

} // namespace

SqlitePrefsStore::SqlitePrefsStore(std::string path) : path_(std::move(path)) {}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
    if (path == ":memory:") return store; // asked for, so not worth a line; never a file of that name
    std::string reason;
    const OpenResult first = store->TryOpen(reason);
    if (first == OpenResult::Ok) return store;
    if (first == OpenResult::Unavailable) {
        Log::Errorf("prefs: cannot use {} ({}); keeping preferences in memory only for this run", path, reason);
        return store;
    }
    std::string moveError;
    const auto aside = MoveAside(path, moveError);
    if (!aside) {
        Log::Errorf("prefs: {} is damaged ({}) and could not be moved aside ({}); keeping preferences in memory only "
                    "for this run",
                    path, reason, moveError);
        return store;
    }
    std::string freshError;
    if (store->TryOpen(freshError) != OpenResult::Ok) {
        store->CloseDb();
        Log::Errorf("prefs: moved damaged store {} aside to {} ({}), but a fresh store cannot be created ({}); keeping "
                    "preferences in memory only for this run",
                    path, *aside, reason, freshError);
        return store;
    }
    Log::Warningf("prefs: moved damaged store {} aside to {} ({}); starting with empty preferences", path, *aside,
                  reason);
    return store;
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

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen(std::string& reason) {
    CloseDb();
    values_.DeleteAll();
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            reason = fmt::format("cannot create folder {}: {}", parent.string(), ec.message());
            return OpenResult::Unavailable;
        }
    }
    // Created here rather than by SQLite so that the profile is private from its first byte;
    // SQLite gives its -wal and -shm files the same mode.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600); // in case the umask took bits away from the owner
        ::close(fd);
    } else if (errno != EEXIST) {
        reason = fmt::format("cannot create the file: {}", std::strerror(errno));
        return OpenResult::Unavailable;
    }

    // Inspect through a read-only connection: closing a read-write one lets SQLite delete the
    // -wal of a damaged file, and that log belongs with what is moved aside.
    bool fresh = false;
    sqlite3* reader = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
    OpenResult result = OpenResult::Ok;
    if (rc != SQLITE_OK) {
        reason = reader ? sqlite3_errmsg(reader) : sqlite3_errstr(rc);
        result = IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    } else {
        sqlite3_busy_timeout(reader, kOpenBusyTimeoutMs);
        result = Inspect(reader, fresh, reason);
    }
    sqlite3_close_v2(reader);
    if (result == OpenResult::Ok) {
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            result = IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
        } else {
            result = SetUpForWriting(fresh, reason);
        }
    }
    if (result != OpenResult::Ok) {
        CloseDb();
        values_.DeleteAll();
    }
    return result;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Inspect(sqlite3* db, bool& fresh, std::string& reason) {
    const auto sqliteFailure = [&](int rc) {
        reason = sqlite3_errmsg(db);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    std::string check;
    if (const int rc = RunAll(db, "PRAGMA quick_check", &check); rc != SQLITE_OK) return sqliteFailure(rc);
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        return OpenResult::Damaged;
    }
    std::string objects;
    if (const int rc = RunAll(db, "SELECT count(*) FROM sqlite_master", &objects); rc != SQLITE_OK)
        return sqliteFailure(rc);
    fresh = objects == "0";
    if (fresh) return OpenResult::Ok;

    sqlite3_stmt* st = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                                          &st, nullptr);
        rc != SQLITE_OK)
        return sqliteFailure(rc);
    size_t n = 0;
    bool same = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        same = same && n < std::size(kColumns) && ColumnString(st, 0) == kColumns[n].name &&
               sqlite3_stricmp(ColumnString(st, 1).c_str(), kColumns[n].type) == 0 &&
               sqlite3_column_int(st, 2) == kColumns[n].pk;
        ++n;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return sqliteFailure(rc);
    if (n == 0) {
        reason = "it holds no prefs table";
        return OpenResult::Damaged;
    }
    if (!same || n != std::size(kColumns)) {
        reason = "its prefs table has an unexpected layout";
        return OpenResult::Damaged;
    }

    if (rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr);
        rc != SQLITE_OK)
        return sqliteFailure(rc);
    size_t unreadable = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto value = ReadRow(st);
        if (!value) {
            ++unreadable;
            continue;
        }
        values_.Set(ColumnString(st, 0), std::move(*value));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return sqliteFailure(rc);
    if (unreadable > 0)
        Log::Warningf("prefs: {} rows in {} hold values this version cannot read; they are left as they are",
                      unreadable, path_);
    return OpenResult::Ok;
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::SetUpForWriting(bool fresh, std::string& reason) {
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    // Write-ahead logging with NORMAL sync survives a killed process without an fsync per frame;
    // the size limit keeps the log from staying at its high-water mark after a burst of writes.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA journal_size_limit=1048576",
                            fresh ? kCreateTable : ""}) {
        if (const int rc = RunAll(db_, sql); rc != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
    }
    if (!Prepare(reason)) return OpenResult::Unavailable;
    sqlite3_busy_timeout(db_, kCommitBusyTimeoutMs);
    return OpenResult::Ok;
}

bool SqlitePrefsStore::Prepare(std::string& reason) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM prefs"},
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
    for (sqlite3_stmt** st : {&begin_, &commit_, &upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (db_) {
        Commit();
        if (!pending_.empty() || pendingDeleteAll_)
            Log::Errorf("prefs: {} changes could not be saved to {} before closing and are lost ({})",
                        pending_.size() + (pendingDeleteAll_ ? 1 : 0), path_, lastError_);
        RunAll(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    CloseDb();
}

const PrefValue* SqlitePrefsStore::Find(std::string_view key) const { return values_.Find(key); }

void SqlitePrefsStore::Set(std::string_view key, PrefValue value) {
    if (db_) {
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
    if (db_) {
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
    pendingDeleteAll_ = db_ != nullptr;
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefsStore::All() const { return values_.All(); }

void SqlitePrefsStore::Commit() {
    if (!db_) return;
    if (pending_.empty() && !pendingDeleteAll_) return;
    const size_t changes = pending_.size() + (pendingDeleteAll_ ? 1 : 0);
    std::string reason;
    int code = SQLITE_OK;
    bool saved = WritePending(reason, code);
    // Everything is still in memory, so a file damaged under us loses nothing if it is replaced now.
    if (!saved && IsDamage(code) && ReplaceDamagedFile(reason)) saved = WritePending(reason, code);
    if (!db_) return; // the damage left nowhere to write; ReplaceDamagedFile said so
    if (!saved) {
        lastError_ = reason;
        // A full disk fails every frame; one line says so, the next success says it is over.
        if (failedCommits_++ == 0)
            Log::Errorf("prefs: could not save {} changes to {} ({}); keeping them to retry on the next commit",
                        changes, path_, reason);
        return;
    }
    if (failedCommits_ > 0)
        Log::Infof("prefs: saved {} queued changes to {} after {} failed attempts", changes, path_, failedCommits_);
    failedCommits_ = 0;
    pending_.clear();
    pendingDeleteAll_ = false;
}

bool SqlitePrefsStore::ReplaceDamagedFile(const std::string& why) {
    const auto kept = values_.All();
    CloseDb();
    pending_.clear();
    pendingDeleteAll_ = false;
    const auto restore = [&] {
        for (const auto& [key, value] : kept) {
            values_.Set(key, value);
            if (db_) pending_.insert_or_assign(key, value);
        }
    };
    std::string error;
    const auto aside = MoveAside(path_, error);
    if (!aside) {
        restore();
        Log::Errorf("prefs: {} was damaged while in use ({}) and could not be moved aside ({}); keeping preferences in "
                    "memory only for this run",
                    path_, why, error);
        return false;
    }
    const bool reopened = TryOpen(error) == OpenResult::Ok;
    if (!reopened) CloseDb();
    restore();
    if (!reopened) {
        Log::Errorf("prefs: {} was damaged while in use ({}) and was moved aside to {}, but a fresh store cannot be "
                    "created ({}); keeping preferences in memory only for this run",
                    path_, why, *aside, error);
        return false;
    }
    Log::Warningf("prefs: {} was damaged while in use ({}); moved it aside to {} and saving every preference to a "
                  "fresh store",
                  path_, why, *aside);
    return true;
}

bool SqlitePrefsStore::WritePending(std::string& reason, int& code) {
    const auto fail = [&] {
        reason = sqlite3_errmsg(db_);
        code = sqlite3_extended_errcode(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (StepOnce(begin_) != SQLITE_DONE) return fail();
    if (pendingDeleteAll_ && StepOnce(eraseAll_) != SQLITE_DONE) return fail();
    for (const auto& [key, value] : pending_) {
        if (value) {
            BindValue(upsert_, key, *value);
            if (StepOnce(upsert_) != SQLITE_DONE) return fail();
            continue;
        }
        sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (StepOnce(erase_) != SQLITE_DONE) return fail();
    }
    if (StepOnce(commit_) != SQLITE_DONE) return fail();
    return true;
}

} // namespace eng

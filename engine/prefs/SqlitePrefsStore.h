// SqlitePrefsStore: preferences kept in one SQLite file, read from memory.
//
// Every row is loaded when the file opens; reads never touch the disk. Writes change the in-memory
// copy at once and are queued; Commit() writes the queue as one transaction, so a crash keeps either
// all or none of one frame's writes. A file that is not a healthy store of ours, or one that can be
// read but never written (a header from a newer writer, a leftover journal), is moved aside (never
// deleted) and a fresh one is started with whatever could be read from it: for a file SQLite cannot
// read, the last good copy kept beside it at the start of the previous session, and the rows still
// readable on its pages (PrefsRecovery). Rows that fail their checks in a file that is otherwise
// sound are put back from that copy. One found damaged while in use is replaced the same way and
// refilled from memory. When the folder or the disk refuses to
// be written, the store plays on in memory with the values read and tries the file again at every
// commit that has something to save. Every one of those events is one log line. Use from one thread.
#pragma once
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"

#include <functional>
#include <map>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefsStore final : public PrefsStore {
public:
    /// At start-up; never fails (see the file comment) and creates missing parent directories.
    /// ":memory:" gives a store that is in memory only, without a log line.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path);
    /// `$XDG_DATA_HOME/meadowrun/profile.sqlite3`, else under `$HOME/.local/share`; empty when no home is known.
    static std::string DefaultPath();

    /// Commits (waiting for a lock as long as opening does), then truncates the write-ahead log so the
    /// file stands alone once the game has quit; changes that still could not be saved are named in
    /// one line.
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    /// Any time; served from memory.
    const PrefValue* Find(std::string_view key) const override;
    /// Any time; visible at once, durable after the next Commit.
    void Set(std::string_view key, PrefValue value) override;
    /// Any time; visible at once, durable after the next Commit.
    void Delete(std::string_view key) override;
    /// Any time; visible at once, durable after the next Commit.
    void DeleteAll() override;
    /// Any time; served from memory.
    std::vector<std::pair<std::string, PrefValue>> All() const override;
    /// Once per frame; a failure is logged once and the writes stay queued for the next call, which
    /// also tries to reach the file again when the store is in memory only. Never waits more than a
    /// few milliseconds for a lock another process holds. True when the file took the writes.
    bool Commit() override;

    /// The file this store was opened on.
    const std::string& Path() const { return path_; }
    /// True while no file can be written: what is set now outlives the process only if a later
    /// commit reaches the file.
    bool InMemoryOnly() const { return db_ == nullptr; }
    /// Keys written or deleted since the last successful commit.
    size_t PendingCount() const { return pending_.size(); }

private:
    // Damaged: the file is at fault and is set aside. Unavailable: the folder, the disk or the
    // system is; the file is left alone and tried again later.
    enum class OpenResult { Ok, Damaged, Unavailable };

    explicit SqlitePrefsStore(std::string path);
    void OpenFile();
    void UseWait(int ms);
    bool PrepareFile(std::string& reason);
    OpenResult Load(std::string& reason, bool& journalInTheWay);
    OpenResult Read(bool immutable, std::string& reason, int& code);
    OpenResult Inspect(sqlite3* db, std::string& reason, int& code);
    OpenResult Connect(std::string& reason, bool& created);
    OpenResult SetUpForWriting(std::string& reason, bool& created);
    void Restore();
    void RepairRows();
    void KeepLastGood();
    bool Prepare(std::string& reason);
    bool Reconnect();
    bool SetAside(const std::string& why, bool atOpen);
    bool WritePending(std::string& reason, int& code);
    void QueueEverything();
    void Detach(const std::string& line);
    void CloseDb();

    std::string path_;
    bool keepsFile_ = true; // false for ":memory:"
    MemoryPrefsStore values_;
    // A key maps to its new value, or to nullopt when it was deleted.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    int failedCommits_ = 0; // consecutive; only the first of a run is logged
    bool saidDetached_ = false; // the line saying the store went to memory only, once per outage
    std::string lastError_;
    std::vector<std::string> failedRows_; // keys whose rows failed their checks when the file was read
    std::string recoveryNote_;            // how a damaged profile was brought back, for the line saying so
    int waitMs_ = 0; // how long a step may wait for another process's lock on the file

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    sqlite3_stmt* upsertCheck_ = nullptr;
    sqlite3_stmt* eraseCheck_ = nullptr;
    sqlite3_stmt* eraseAllChecks_ = nullptr;
};

} // namespace eng

#include "engine/prefs/PrefsRecovery.h"

#include "engine/prefs/PrefsFile.h"
#include "engine/prefs/PrefsRow.h"
#include "engine/prefs/PrefsSalvage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include <fmt/format.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace eng::prefsrecovery {
namespace {

// Runs a query whose rows `onRow` takes one by one. Returns SQLite's code.
template <class OnRow> int EachRow(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) onRow(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string FirstColumn(sqlite3* db, const char* sql) {
    std::string out;
    EachRow(db, sql, [&](sqlite3_stmt* st) {
        if (out.empty()) out = prefsrow::ColumnString(st, 0);
    });
    return out;
}

} // namespace

int ReadContent(sqlite3* db, bool checked, TableContent& content) {
    content = {};
    content.checked = checked;
    std::map<std::string, int64_t, std::less<>> checks;
    if (checked) {
        const int rc = EachRow(db, "SELECT key, sum FROM prefs_check", [&](sqlite3_stmt* st) {
            checks.emplace(prefsrow::ColumnString(st, 0), sqlite3_column_int64(st, 1));
        });
        if (rc != SQLITE_OK) return rc;
    }
    std::set<std::string, std::less<>> present;
    const int rc = EachRow(db, "SELECT key, kind, ival, fval, sval FROM prefs", [&](sqlite3_stmt* st) {
        std::string key = prefsrow::ColumnString(st, 0);
        present.insert(key);
        auto value = prefsrow::ReadRow(st);
        if (!value) {
            content.unreadable.push_back(std::move(key)); // its check is the newer version's matter
            return;
        }
        if (checked) {
            const auto it = checks.find(key);
            if (it == checks.end() || it->second != prefsrow::RowSum(key, *value)) {
                content.failed.push_back(std::move(key));
                return;
            }
        }
        content.rows.emplace(std::move(key), std::move(*value));
    });
    if (rc != SQLITE_OK) return rc;
    // A check whose row is gone is a row lost without a trace in the table itself.
    for (const auto& [key, sum] : checks)
        if (!present.contains(key)) content.failed.push_back(key);
    return SQLITE_OK;
}

int AddChecks(sqlite3* db) {
    // A profile from before the checks: each row gets its check from the file itself, in one
    // transaction, so that no crash leaves rows without checks in a file that has the table.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, prefsrow::kCreateChecks, nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &read, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs_check(key, sum) VALUES(?1, ?2)", -1, &write, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto value = prefsrow::ReadRow(read);
        if (!value) continue;
        const std::string key = prefsrow::ColumnString(read, 0);
        sqlite3_bind_text(write, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(write, 2, prefsrow::RowSum(key, *value));
        if (sqlite3_step(write) != SQLITE_DONE) rc = sqlite3_errcode(db);
        sqlite3_reset(write);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

std::string LastGoodPath(const std::string& profile) { return profile + ".last-good"; }

std::optional<Rows> ReadLastGood(const std::string& profile) {
    const std::string path = LastGoodPath(profile);
    if (::access(path.c_str(), R_OK) != 0) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<Rows> rows;
    if (sqlite3_open_v2(prefsfile::ImmutableUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK &&
        FirstColumn(db, "PRAGMA quick_check") == "ok") {
        std::string problem;
        bool checked = false;
        TableContent content;
        if (prefsrow::CheckLayout(db, problem, &checked) == SQLITE_OK && problem.empty() &&
            ReadContent(db, checked, content) == SQLITE_OK)
            rows = std::move(content.rows);
    }
    sqlite3_close_v2(db);
    return rows;
}

bool WriteLastGood(sqlite3* db, const std::string& profile, std::string& error) {
    const std::string target = LastGoodPath(profile);
    const std::string temp = target + ".tmp";
    ::unlink(temp.c_str());
    // Private from its first byte, as the profile is.
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // A full sync on the copy's own commit: the rename below must never point at a file whose
        // pages are still on their way to the disk.
        sqlite3_exec(copy, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(copy);
        }
        // The copy stands alone: no log beside it.
        if (rc == SQLITE_OK) rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) error = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
    sqlite3_close_v2(copy);
    if (rc == SQLITE_OK && std::rename(temp.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        rc = SQLITE_IOERR;
    }
    if (rc != SQLITE_OK) ::unlink(temp.c_str());
    return rc == SQLITE_OK;
}

std::string Recovered::Describe(const std::string& copyPath) const {
    if (!hadCopy)
        return fmt::format("{} rescued from its readable pages; there was no last good copy {}", rescued, copyPath);
    if (rescued == 0) return fmt::format("{} from the last good copy {}", fromCopy, copyPath);
    return fmt::format("{} from the last good copy {} and {} newer ones rescued from its readable pages", fromCopy,
                       copyPath, rescued);
}

Recovered Recover(const std::string& profile) {
    Recovered out;
    if (auto copy = ReadLastGood(profile)) {
        out.hadCopy = true;
        out.rows = std::move(*copy);
        out.fromCopy = out.rows.size();
    }
    auto salvaged = prefssalvage::SalvageRows(profile);
    for (auto& [key, value] : salvaged.rows) {
        const auto check = salvaged.checks.find(key);
        const bool vouched = check != salvaged.checks.end() && check->second == prefsrow::RowSum(key, value);
        const bool contradicted = check != salvaged.checks.end() && !vouched;
        const auto inCopy = out.rows.find(key);
        if (contradicted || (!vouched && inCopy != out.rows.end())) continue;
        if (inCopy != out.rows.end()) {
            if (inCopy->second == value) continue; // the copy already had it
            inCopy->second = std::move(value);
            --out.fromCopy;
        } else {
            out.rows.emplace(key, std::move(value));
        }
        ++out.rescued;
    }
    return out;
}

} // namespace eng::prefsrecovery

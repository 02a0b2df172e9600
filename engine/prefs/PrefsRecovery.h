// PrefsRecovery: what the file store does so that a damaged profile costs the player little.
//
// Three layers, each for what the one before cannot catch: SQLite's own checks find a file whose
// structure is broken; the row checks (PrefsRow) find a value that changed on disk behind a sound
// structure; the last good copy beside the profile, written at the start of every session whose
// profile passed both, gives back what either finds. Where no copy is there (or it misses a key),
// the rows still readable on the damaged file's pages are rescued (PrefsSalvage).
#pragma once
#include "engine/prefs/Prefs.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace eng::prefsrecovery {

using Rows = std::map<std::string, PrefValue, std::less<>>;

/// The preferences table as read, with its checks held against it.
struct TableContent {
    Rows rows;                       // every readable row whose check holds (all when there are no checks)
    std::vector<std::string> failed; // keys whose row does not match its check, or whose check has no row
    std::vector<std::string> unreadable; // keys of rows this version cannot read (a newer version's, or damaged)
    bool checked = false;            // the table of row checks is there
};

/// Reads both tables of a file whose layout CheckLayout accepted. Returns SQLite's code.
int ReadContent(sqlite3* db, bool checked, TableContent& content);

/// Gives every row of a profile from before the checks its check, computed from the file itself in
/// one transaction, so that no crash leaves rows without checks in a file that has the table.
/// Returns SQLite's code.
int AddChecks(sqlite3* db);

/// `<profile>.last-good`.
std::string LastGoodPath(const std::string& profile);
/// The rows of the last good copy that pass every check; nullopt when there is no copy or it is
/// itself damaged.
std::optional<Rows> ReadLastGood(const std::string& profile);
/// Copies the database of `db` to the last good copy: written whole to a temporary file beside it,
/// synced, then renamed over the old copy, so a crash leaves either copy whole. False and `error`
/// set when it could not be written (the old copy, if any, stays).
bool WriteLastGood(sqlite3* db, const std::string& profile, std::string& error);

/// What could be brought back for a damaged profile.
struct Recovered {
    Rows rows;
    size_t fromCopy = 0; // rows taken from the last good copy
    size_t rescued = 0;  // rows read off the damaged file's intact pages
    bool hadCopy = false;
    /// Where the rows came from, for the line that says the profile was damaged.
    std::string Describe(const std::string& copyPath) const;
};
/// For a profile SQLite cannot read: the last good copy, with every row rescued from the damaged
/// file whose check holds taken over it (such a row is newer than the copy); a rescued row without
/// a check is taken only where the copy has nothing under its key.
Recovered Recover(const std::string& profile);

} // namespace eng::prefsrecovery

// PrefsRow: how one preference is one row of the store's table. This is the file format: the
// table's layout and the kind numbers are what every player's saved profile holds.
#pragma once
#include "engine/prefs/Prefs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::prefsrow {

/// Makes the table in a fresh file.
inline constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)"
    " WITHOUT ROWID";

/// Makes the table of row checks: one per row of `prefs`, under the same key, written in the same
/// transaction. A byte changed on disk in a value that SQLite's own checks still read as sound
/// (a price, an owned flag) shows as a row whose check does not match. The table is beside the
/// preferences rather than a column of theirs, so the preferences table keeps the layout every
/// saved profile has; a profile from before the checks has no such table and is trusted as it is.
inline constexpr const char* kCreateChecks =
    "CREATE TABLE IF NOT EXISTS prefs_check(key TEXT PRIMARY KEY NOT NULL, sum INTEGER NOT NULL) WITHOUT ROWID";

/// The check of one row: a 64-bit FNV-1a hash of the key, the kind and the value's bytes.
int64_t RowSum(std::string_view key, const PrefValue& value);

/// Column `col` of the current row as text, NULs and all.
std::string ColumnString(sqlite3_stmt* st, int col);
/// Binds `key` and `value` to an insert taking (key, kind, ival, fval, sval) as ?1 to ?5. The
/// statement keeps pointers into both until it is reset.
void BindValue(sqlite3_stmt* st, const std::string& key, const PrefValue& value);
/// The value of a row selected as (key, kind, ival, fval, sval); nullopt for a row this version
/// cannot read (left in the file untouched).
std::optional<PrefValue> ReadRow(sqlite3_stmt* st);
/// Whether the tables are ours. Returns SQLite's code for the query; `problem` says what is wrong
/// with a table that could be read; `hasChecks` tells whether the table of row checks is there.
int CheckLayout(sqlite3* db, std::string& problem, bool* hasChecks = nullptr);

} // namespace eng::prefsrow

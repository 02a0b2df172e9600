// PrefsRow: how one preference is one row of the store's table. This is the file format: the
// table's layout and the kind numbers are what every player's saved profile holds.
#pragma once
#include "engine/prefs/Prefs.h"

#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::prefsrow {

/// Makes the table in a fresh file.
inline constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)"
    " WITHOUT ROWID";

/// Column `col` of the current row as text, NULs and all.
std::string ColumnString(sqlite3_stmt* st, int col);
/// Binds `key` and `value` to an insert taking (key, kind, ival, fval, sval) as ?1 to ?5. The
/// statement keeps pointers into both until it is reset.
void BindValue(sqlite3_stmt* st, const std::string& key, const PrefValue& value);
/// The value of a row selected as (key, kind, ival, fval, sval); nullopt for a row this version
/// cannot read (left in the file untouched).
std::optional<PrefValue> ReadRow(sqlite3_stmt* st);
/// Whether the table is ours. Returns SQLite's code for the query; `problem` says what is wrong
/// with a table that could be read.
int CheckLayout(sqlite3* db, std::string& problem);

} // namespace eng::prefsrow

// PrefsSalvage: the rows still readable in a profile SQLite refuses, read off its pages directly.
//
// SQLite stops a whole query at the first damaged page; the rows on every other page are intact.
// This walks the file page by page, takes every cell of the b-tree pages that store our two tables
// (the preferences and their checks are both kept as index b-trees, one record per row) and keeps
// the records that have the shape of one of them. Nothing here trusts the file: every length and
// offset is checked against the page, and a record that does not fit is skipped.
#pragma once
#include "engine/prefs/Prefs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace eng::prefssalvage {

struct Salvaged {
    std::map<std::string, PrefValue, std::less<>> rows; // readable rows of the preferences table
    std::map<std::string, int64_t, std::less<>> checks; // rows of the table of row checks
};

/// Everything readable in the database file at `path` (its log is not read).
Salvaged SalvageRows(const std::string& path);

} // namespace eng::prefssalvage

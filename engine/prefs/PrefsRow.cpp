/*
 * Translates between a PrefValue and a row of the prefs table, and checks that an existing table
 * has the expected columns. BindValue fills the column matching the value's kind and ReadRow uses
 * the stored kind to pick the column to read back, so the two must change together. Nothing is
 * kept between calls; statements are prepared, stepped and reset by the caller, except the one
 * CheckLayout runs itself.
 */
#include "engine/prefs/PrefsRow.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include <sqlite3.h>

namespace eng::prefsrow {
namespace {

// The kind column; the order is PrefValue's, so a value's index is its kind.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

struct Column {
    const char* name;
    const char* type;
    // Position within the primary key counted from 1, or 0 for a column outside it, as table_info
    // reports it.
    int pk;
};
// Must agree with kCreateTable in names, types and order, or CheckLayout rejects freshly made
// tables.
constexpr Column kColumns[] = {
    {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"ival", "INTEGER", 0}, {"fval", "REAL", 0}, {"sval", "TEXT", 0},
};

} // namespace

std::string ColumnString(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    // The length is asked for after the text, so it counts the bytes of the converted text.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Columns of the other kinds are left unbound, so the statement must arrive with its bindings
// cleared: a NaN after 1.5 would otherwise store 1.5 again.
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

std::optional<PrefValue> ReadRow(sqlite3_stmt* st) {
    switch (static_cast<Kind>(sqlite3_column_int(st, 1))) {
    case Kind::Int: {
        // Checked before reading, since SQLite would turn a NULL into a plausible 0.
        if (sqlite3_column_type(st, 2) != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        // 2147483648 is refused here instead of wrapping to a negative number.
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
    // Reached by a kind outside 0 to 2.
    return std::nullopt;
}

// `problem` is written only on a mismatch, so pass it in empty, and test it even when SQLITE_OK
// comes back.
int CheckLayout(sqlite3* db, std::string& problem) {
    sqlite3_stmt* st = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid",
                                          -1, &st, nullptr);
        rc != SQLITE_OK)
        return rc;
    size_t n = 0;
    bool same = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // The bound on n comes before any indexing, so a sixth column makes `same` false without
        // reading past kColumns.
        same = same && n < std::size(kColumns) && ColumnString(st, 0) == kColumns[n].name &&
               sqlite3_stricmp(ColumnString(st, 1).c_str(), kColumns[n].type) == 0 &&
               sqlite3_column_int(st, 2) == kColumns[n].pk;
        ++n;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    // table_info gives no rows, not an error, for a table that does not exist.
    if (n == 0)
        problem = "it holds no prefs table";
    else if (!same || n != std::size(kColumns))
        problem = "its prefs table has an unexpected layout";
    return SQLITE_OK;
}

} // namespace eng::prefsrow

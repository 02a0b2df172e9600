#include "engine/prefs/PrefsRow.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>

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

int64_t RowSum(std::string_view key, const PrefValue& value) {
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const uint64_t keyLength = key.size();
    mix(&keyLength, sizeof keyLength); // so that a key's end cannot pass for the value's start
    mix(key.data(), key.size());
    const unsigned char kind = static_cast<unsigned char>(value.index());
    mix(&kind, 1);
    if (const auto* i = std::get_if<int32_t>(&value)) {
        mix(i, sizeof *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // Every NaN is stored as NULL and read back as the one quiet NaN; SQLite keeps a zero as
        // the integer 0, so -0.0 comes back as 0.0.
        float v = std::isnan(*f) ? std::numeric_limits<float>::quiet_NaN() : *f;
        if (v == 0.0f) v = 0.0f;
        mix(&v, sizeof v);
    } else {
        const auto& s = std::get<std::string>(value);
        mix(s.data(), s.size());
    }
    return static_cast<int64_t>(h);
}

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

namespace {

// How many columns `table` has, and whether they are `expected` (-1 and SQLite's code in `rc` when
// the question failed).
int CompareColumns(sqlite3* db, const char* table, std::span<const Column> expected, bool& same, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid", -1, &st, nullptr);
    if (rc != SQLITE_OK) return -1;
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    size_t n = 0;
    same = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        same = same && n < expected.size() && ColumnString(st, 0) == expected[n].name &&
               sqlite3_stricmp(ColumnString(st, 1).c_str(), expected[n].type) == 0 &&
               sqlite3_column_int(st, 2) == expected[n].pk;
        ++n;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return -1;
    rc = SQLITE_OK;
    same = same && n == expected.size();
    return static_cast<int>(n);
}

constexpr Column kCheckColumns[] = {{"key", "TEXT", 1}, {"sum", "INTEGER", 0}};

} // namespace

int CheckLayout(sqlite3* db, std::string& problem, bool* hasChecks) {
    bool same = true;
    int rc = SQLITE_OK;
    const int n = CompareColumns(db, "prefs", kColumns, same, rc);
    if (n < 0) return rc;
    if (n == 0) {
        problem = "it holds no prefs table";
        return SQLITE_OK;
    }
    if (!same) {
        problem = "its prefs table has an unexpected layout";
        return SQLITE_OK;
    }
    const int checks = CompareColumns(db, "prefs_check", kCheckColumns, same, rc);
    if (checks < 0) return rc;
    if (checks > 0 && !same) problem = "its table of row checks has an unexpected layout";
    if (hasChecks) *hasChecks = checks > 0;
    return SQLITE_OK;
}

} // namespace eng::prefsrow

// A damaged profile costs the player as little as can be: the last good copy beside it, the rows
// still readable on its pages, and a check on every row for the values SQLite itself reads as sound.
#include "engine/prefs/PrefsRecovery.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/base/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::QuietLog;
using test::TempDir;
using Rows = std::vector<std::pair<std::string, PrefValue>>;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* err = nullptr;
    std::string out;
    const auto onRow = [](void* dst, int, char** cols, char**) {
        if (cols[0]) *static_cast<std::string*>(dst) = cols[0];
        return 0;
    };
    if (sqlite3_exec(db, sql.c_str(), onRow, &out, &err) != SQLITE_OK) out = "error: " + std::string(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    return out;
}

// A player's profile of about 24 KB: counters, prices, owned flags, durations, texts.
Rows PlayerProfile() {
    Rows rows = {{"TotalCoins", int32_t{48210}}, {"ValidCoinsToBuyMagnet", int32_t{4000}},
                 {"Santa", int32_t{1}},          {"MagnetTime", 17.0f},
                 {"CurrentLang", std::string("German")}};
    for (int i = 0; i < 120; ++i) rows.emplace_back(fmt::format("meadow:bool:Owned{}", i), int32_t{i % 2});
    for (int i = 0; i < 60; ++i) rows.emplace_back(fmt::format("Duration{}", i), 0.25f * static_cast<float>(i));
    for (int i = 0; i < 60; ++i)
        rows.emplace_back(fmt::format("Note{}", i), std::string(static_cast<size_t>(40 + i * 3), 'a' + i % 26));
    std::sort(rows.begin(), rows.end());
    return rows;
}

class DamagedProfile : public ::testing::Test {
protected:
    // The profile written in one session and opened in a second, which kept the last good copy.
    void SetUp() override {
        {
            auto store = SqlitePrefsStore::Open(path_);
            for (const auto& [key, value] : expected_) store->Set(key, value);
        }
        SqlitePrefsStore::Open(path_);
        ASSERT_TRUE(fs::exists(copy_)) << "the second session keeps a last good copy";
        healthy_ = ReadBytes(path_);
        healthyCopy_ = ReadBytes(copy_);
        Log::Clear();
    }
    // Puts back a profile with `bytes` and the copy as the second session left it.
    void Place(const std::string& bytes) {
        for (const auto& entry : fs::directory_iterator(dir_.Path())) fs::remove(entry.path());
        WriteBytes(path_, bytes);
        WriteBytes(copy_, healthyCopy_);
        Log::Clear();
    }

    QuietLog quiet_;
    TempDir dir_;
    const std::string path_ = dir_.File("profile.sqlite3");
    const std::string copy_ = prefsrecovery::LastGoodPath(path_);
    const Rows expected_ = PlayerProfile();
    std::string healthy_, healthyCopy_;
};

// Single-byte changes all over the file. Each either changes nothing the player has, or is found
// and everything is brought back with one line; none may change a value silently or lose one.
TEST_F(DamagedProfile, NoByteChangedAnywhereCostsAValue) {
    ASSERT_GT(healthy_.size(), 20000u);
    int found = 0, harmless = 0;
    std::vector<std::string> faults;
    const size_t step = 61; // spreads 400 changes over a 24 KB file, headers, cells and free space alike
    for (size_t n = 0; n < 400; ++n) {
        const size_t offset = (n * step + n / 7) % healthy_.size();
        std::string bytes = healthy_;
        bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << (n % 8)));
        Place(bytes);
        const Rows got = SqlitePrefsStore::Open(path_)->All();
        const size_t lines = Log::Lines().size();
        if (got != expected_) {
            std::string missing;
            for (const auto& row : expected_)
                if (std::find(got.begin(), got.end(), row) == got.end()) missing += row.first + " ";
            faults.push_back(fmt::format("byte {} bit {}: {} of {} rows, {} lines ({}) lost {}", offset, n % 8,
                                         got.size(), expected_.size(), lines, fmt::join(Log::Lines(), " | "),
                                         missing));
        }
        else if (lines == 0)
            ++harmless;
        else if (lines == 1)
            ++found;
        else
            faults.push_back(fmt::format("byte {}: {} lines", offset, lines));
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " of 400 changes cost the player:\n"
                                << fmt::format("{}", fmt::join(faults, "\n"));
    std::cout << "[ figures  ] 400 single-byte changes: " << found << " found and brought back, " << harmless
              << " harmless, " << faults.size() << " cost a value\n";
}

TEST_F(DamagedProfile, ACutOffLastPageIsBroughtBackWhole) {
    Place(healthy_.substr(0, healthy_.size() - 4096));
    EXPECT_EQ(SqlitePrefsStore::Open(path_)->All(), expected_);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find(copy_), std::string::npos) << Log::Lines()[0];
    EXPECT_EQ(SqlitePrefsStore::Open(path_)->All(), expected_) << "and saved so";
}

TEST_F(DamagedProfile, WithoutACopyTheRowsOnIntactPagesAreRescued) {
    std::string bytes = healthy_;
    bytes.replace(bytes.size() - 4096, 4096, std::string(4096, '\x5a'));
    Place(bytes);
    fs::remove(copy_);
    const Rows got = SqlitePrefsStore::Open(path_)->All();
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("rescued"), std::string::npos) << Log::Lines()[0];
    EXPECT_GT(got.size(), expected_.size() / 2) << "one page of six was lost";
    EXPECT_LT(got.size(), expected_.size());
    for (const auto& row : got)
        EXPECT_NE(std::find(expected_.begin(), expected_.end(), row), expected_.end()) << row.first;
}

// Values changed on disk where SQLite's own checks see nothing wrong: the row checks catch them.
TEST_F(DamagedProfile, AValueChangedBehindItsCheckIsRestoredFromTheCopyOrDropped) {
    struct Case {
        bool copy;
        std::optional<PrefValue> price, owned; // what the two changed rows read afterwards
    };
    for (const Case& c : {Case{true, int32_t{4000}, int32_t{1}}, Case{false, std::nullopt, std::nullopt}}) {
        Place(healthy_);
        if (!c.copy) fs::remove(copy_);
        ASSERT_EQ(Sql(path_, "UPDATE prefs SET ival = ival / 2 WHERE key = 'ValidCoinsToBuyMagnet';"
                             "DELETE FROM prefs WHERE key = 'meadow:bool:Owned1'"),
                  "");
        Log::Clear();
        {
            const auto store = SqlitePrefsStore::Open(path_);
            const PrefValue* price = store->Find("ValidCoinsToBuyMagnet");
            const PrefValue* owned = store->Find("meadow:bool:Owned1");
            EXPECT_EQ(price ? std::optional(*price) : std::nullopt, c.price) << "copy " << c.copy;
            EXPECT_EQ(owned ? std::optional(*owned) : std::nullopt, c.owned) << "copy " << c.copy;
            ASSERT_EQ(Log::Lines().size(), 1u);
            EXPECT_NE(Log::Lines()[0].find("ValidCoinsToBuyMagnet"), std::string::npos) << Log::Lines()[0];
            EXPECT_NE(Log::Lines()[0].find("meadow:bool:Owned1"), std::string::npos) << Log::Lines()[0];
            EXPECT_EQ(store->Find("TotalCoins") ? *store->Find("TotalCoins") : PrefValue(), PrefValue(int32_t{48210}));
        }
        Log::Clear();
        SqlitePrefsStore::Open(path_);
        EXPECT_TRUE(Log::Lines().empty()) << "the repair was saved: " << Log::Lines()[0];
    }
}

TEST(ProfileFromBeforeTheChecks, OpensWhole) {
    QuietLog quiet;
    TempDir dir;
    const std::string path = dir.File("profile.sqlite3");
    WriteBytes(path, "");
    ASSERT_EQ(Sql(path, "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                        "NULL, ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID; INSERT INTO prefs VALUES"
                        "('TotalCoins', 0, 700, NULL, NULL), ('MagnetTime', 1, NULL, 12.0, NULL),"
                        "('CurrentLang', 2, NULL, NULL, 'German'), ('Zero', 1, NULL, -0.0, NULL)"),
              "wal");
    const Rows expected = {{"CurrentLang", std::string("German")},
                           {"MagnetTime", 12.0f},
                           {"TotalCoins", int32_t{700}},
                           {"Zero", 0.0f}};
    EXPECT_EQ(SqlitePrefsStore::Open(path)->All(), expected);
    EXPECT_EQ(Sql(path, "SELECT count(*) FROM prefs_check"), "4") << "every row got its check";
    EXPECT_EQ(SqlitePrefsStore::Open(path)->All(), expected);
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines()[0];
}

} // namespace
} // namespace eng

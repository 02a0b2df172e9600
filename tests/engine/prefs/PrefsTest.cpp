#include "engine/prefs/Prefs.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace eng {
namespace {

using test::QuietLog;
using test::TempDir;

// Every test of the facade starts from its own empty store and leaves a fresh one behind.
class PrefsFacade : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Use(std::make_unique<MemoryPrefsStore>()); }
    void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(PrefsFacade, ReadsReturnTheDefaultWhenAbsentOrOfAnotherType) {
    Prefs::SetInt("int", 42);
    Prefs::SetFloat("float", 0.25f);
    Prefs::SetString("string", "meadow");

    EXPECT_EQ(Prefs::GetInt("int", 7), 42);
    EXPECT_EQ(Prefs::GetFloat("float", 7.0f), 0.25f);
    EXPECT_EQ(Prefs::GetString("string", "x"), "meadow");

    EXPECT_EQ(Prefs::GetInt("missing", -3), -3);
    EXPECT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetString("missing"), "");

    // No conversions between types: an int is not read as a float, nor a float as an int.
    EXPECT_EQ(Prefs::GetFloat("int", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("int", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("float", 9), 9);
    EXPECT_EQ(Prefs::GetString("float", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("string", 9), 9);
    EXPECT_EQ(Prefs::GetFloat("string", 2.0f), 2.0f);
}

TEST_F(PrefsFacade, AWriteReplacesAValueOfAnotherType) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "now a string");
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "now a string");
    Prefs::SetFloat("k", 3.0f);
    EXPECT_EQ(Prefs::GetString("k", "gone"), "gone");
    EXPECT_EQ(Prefs::GetFloat("k"), 3.0f);
}

TEST_F(PrefsFacade, HasDeleteAndDeleteAll) {
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("a", 0); // a stored zero is present, not "absent with default 0"
    Prefs::SetString("b", "");
    Prefs::SetFloat("c", 0.0f);
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));

    Prefs::DeleteKey("a");
    Prefs::DeleteKey("never-set");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("a", 5), 5);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_TRUE(Prefs::Store().All().empty());
    Prefs::SetInt("a", 2);
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

TEST_F(PrefsFacade, UseCommitsThePreviousStoreAndNullMeansAnEmptyMemoryStore) {
    const QuietLog quiet;
    const TempDir dir;
    const std::string path = dir.File("profile.sqlite3");
    Prefs::Use(SqlitePrefsStore::Open(path));
    Prefs::SetInt("best", 1200);
    Prefs::Use(nullptr); // no CommitFrame: handing over must not lose the write
    EXPECT_FALSE(Prefs::HasKey("best"));

    Prefs::Use(SqlitePrefsStore::Open(path));
    EXPECT_EQ(Prefs::GetInt("best"), 1200);
    Prefs::Use(nullptr); // close the file before its folder goes
}

// A component that saves progress from its frame step, as the game's own components do.
class SavesInUpdate : public Behaviour {
public:
    void Update() override { Prefs::SetInt("TotalCoins", ++saved); }
    int saved = 0;
};

TEST_F(PrefsFacade, WritesOfAFrameReachTheFileWhenTheFrameEnds) {
    const QuietLog quiet;
    const TempDir dir;
    const std::string path = dir.File("profile.sqlite3");
    Engine::ResetForTests();
    Prefs::Use(SqlitePrefsStore::Open(path));
    const auto inFile = [&] {
        const auto other = SqlitePrefsStore::Open(path); // what a crash right now would leave
        const PrefValue* v = other->Find("TotalCoins");
        return v ? std::get<int32_t>(*v) : -1;
    };

    GameObject::Create("saver").AddComponent<SavesInUpdate>();
    EXPECT_EQ(inFile(), -1);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(inFile(), 1);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(inFile(), 2);

    Engine::ResetForTests();
    Prefs::Use(nullptr);
    EXPECT_TRUE(Log::Lines().empty());
}

// A browser keeps the profile only once it copies the file out after a frame that wrote: the count
// must move exactly on the commits that reached the file, and never for a memory store.
TEST_F(PrefsFacade, StoredCommitsCountOnlyCommitsThatReachedAFile) {
    const QuietLog quiet;
    const TempDir dir;
    const uint64_t start = Prefs::StoredCommits();
    Prefs::SetInt("coins", 5);
    Prefs::CommitFrame();
    EXPECT_EQ(Prefs::StoredCommits(), start) << "a memory store keeps nothing";

    Prefs::Use(SqlitePrefsStore::Open(dir.File("profile.sqlite3")));
    Prefs::CommitFrame();
    EXPECT_EQ(Prefs::StoredCommits(), start) << "a frame without writes";
    Prefs::SetInt("coins", 6);
    Prefs::CommitFrame();
    EXPECT_EQ(Prefs::StoredCommits(), start + 1);
    Prefs::CommitFrame();
    EXPECT_EQ(Prefs::StoredCommits(), start + 1);
    Prefs::SetInt("coins", 7);
    Prefs::Use(nullptr); // the hand-over's own commit counts too
    EXPECT_EQ(Prefs::StoredCommits(), start + 2);
}

// The behaviour every store shares; the file store is also closed and reopened where a restart
// would lose what the memory store never had to keep.
enum class StoreKind { Memory, Sqlite };
const char* Name(StoreKind k) { return k == StoreKind::Memory ? "Memory" : "Sqlite"; }
void PrintTo(StoreKind k, std::ostream* os) { *os << Name(k); }

class PrefsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store_ = Make(); }
    std::unique_ptr<PrefsStore> Make() const {
        if (GetParam() == StoreKind::Memory) return std::make_unique<MemoryPrefsStore>();
        return SqlitePrefsStore::Open(dir_.File("profile.sqlite3"));
    }
    // What the next run of the game sees.
    void Restart() {
        store_->Commit();
        if (GetParam() == StoreKind::Memory) return;
        store_.reset();
        store_ = Make();
    }

    QuietLog quiet_;
    TempDir dir_;
    std::unique_ptr<PrefsStore> store_;
};

TEST_P(PrefsStoreContract, KeysMatchExactly) {
    const std::vector<std::string> keys = {
        "volume", "Volume", "VOLUME", "volume ", " volume", "vol ume", "volume\t", "", "v\xc3\xb6lume", "vo",
        std::string("vol\0ume", 7),
    };
    for (size_t i = 0; i < keys.size(); ++i) store_->Set(keys[i], PrefValue(static_cast<int32_t>(i)));
    Restart();
    ASSERT_EQ(store_->All().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const PrefValue* v = store_->Find(keys[i]);
        ASSERT_NE(v, nullptr) << "key #" << i;
        EXPECT_EQ(*v, PrefValue(static_cast<int32_t>(i))) << "key #" << i;
    }
    EXPECT_EQ(store_->Find("vol"), nullptr); // a prefix of stored keys
    EXPECT_EQ(store_->Find("volumes"), nullptr);
}

TEST_P(PrefsStoreContract, ValuesRoundTripExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"i.zero", int32_t{0}},
        {"i.min", std::numeric_limits<int32_t>::min()},
        {"i.max", std::numeric_limits<int32_t>::max()},
        {"f.tenth", 0.1f}, // not exact in binary: survives only if no precision is lost on the way
        {"f.tiny", std::numeric_limits<float>::denorm_min()},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.inf", std::numeric_limits<float>::infinity()},
        {"f.ninf", -std::numeric_limits<float>::infinity()},
        {"f.whole", 3.0f},
        {"f.nan", nan},
        {"s.empty", std::string()},
        {"s.nul", std::string("a\0b", 3)},
        {"s.utf8", std::string("\xe8\x8d\x89\xe5\x8e\x9f \xf0\x9f\x8c\xbc")},
        {"s.long", std::string(100000, 'm')},
        {"s.digits", std::string("123")}, // must stay a string, not become an int
    };
    for (const auto& [k, v] : values) store_->Set(k, v);
    Restart();
    for (const auto& [k, v] : values) {
        const PrefValue* got = store_->Find(k);
        ASSERT_NE(got, nullptr) << k;
        ASSERT_EQ(got->index(), v.index()) << k;
        if (const auto* f = std::get_if<float>(&v); f && std::isnan(*f))
            EXPECT_TRUE(std::isnan(std::get<float>(*got))) << k;
        else
            EXPECT_EQ(*got, v) << k;
    }
}

TEST_P(PrefsStoreContract, DeletesAndDeleteAllLast) {
    store_->Set("a", int32_t{1});
    store_->Set("b", int32_t{2});
    store_->Set("c", int32_t{3});
    Restart();
    store_->Delete("b");
    store_->Delete("absent");
    EXPECT_EQ(store_->Find("b"), nullptr);
    Restart();
    const std::vector<std::pair<std::string, PrefValue>> ac = {{"a", int32_t{1}}, {"c", int32_t{3}}};
    EXPECT_EQ(store_->All(), ac);

    // A delete-all and writes in the same commit: the writes made after it must survive it.
    store_->Set("a", int32_t{10});
    store_->DeleteAll();
    store_->Set("z", std::string("after"));
    store_->Set("c", int32_t{30});
    store_->Delete("c");
    EXPECT_EQ(store_->All().size(), 1u);
    Restart();
    const std::vector<std::pair<std::string, PrefValue>> z = {{"z", std::string("after")}};
    EXPECT_EQ(store_->All(), z);
}

TEST_P(PrefsStoreContract, AllIsSortedByKey) {
    for (const char* k : {"m", "B", "a", "aa", "Z", " "}) store_->Set(k, int32_t{0});
    Restart();
    std::vector<std::string> keys;
    for (const auto& kv : store_->All()) keys.push_back(kv.first);
    EXPECT_EQ(keys, (std::vector<std::string>{" ", "B", "Z", "a", "aa", "m"}));
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreContract, ::testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                         [](const auto& info) { return std::string(Name(info.param)); });

} // namespace
} // namespace eng

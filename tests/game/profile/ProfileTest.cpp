// The profile classes are the save format: these tests pin the keys and encodings a player's
// existing data depends on, and the read-through behaviour the screens rely on.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/profile/DataPresistance.h"
#include "game/profile/PrefsEncoding.h"
#include "game/profile/stats.h"

namespace {

using eng::Prefs;

constexpr double kFrame = 1.0 / 60;

// Gives each test a reset engine and an empty preference store held in memory, so nothing carries
// over from one test to the next or reaches a real save.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine::ResetForTests();
        Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
    }

    // Puts the component on an object of its own. The reference stays valid only while that object
    // lives, so a test that destroys the object must not use it afterwards.
    template <class T> static T& Make(const char* name = "Profile") {
        auto& go = eng::GameObject::Create(name);
        return go.AddComponent<T>();
    }

    // Searches the raw store contents for the exact key, without going through the typed getters.
    static bool StoreHas(const std::string& key) {
        for (const auto& [k, v] : Prefs::Store().All())
            if (k == key) return true;
        return false;
    }
};

// ---------- DataManager: read-through, keys, defaults ----------

TEST_F(ProfileTest, FreshProfileReadsDefaults) {
    const auto& dm = Make<DataManager>();
    EXPECT_EQ(dm.TotalCoins(), 0);
    EXPECT_EQ(dm.TotalScore(), 0);
    EXPECT_EQ(dm.BestScore(), 0);
    EXPECT_EQ(dm.GetTodaysChallengedIndex(), -1);
    EXPECT_FALSE(dm.isChallengeComplete());
    EXPECT_TRUE(dm.currentPlayer().empty());
    EXPECT_TRUE(dm._newDress().empty());
    EXPECT_TRUE(dm.IsAlphabetPick().empty());
    // Reading must not create anything: a fresh install stays an empty store until something is bought.
    EXPECT_TRUE(Prefs::Store().All().empty());
}

TEST_F(ProfileTest, IntPropertiesUseTheirOwnKeysAndReadThrough) {
    auto& dm = Make<DataManager>();
    // Setter and getter are overloads with the same name. The two member pointer types select the
    // right one, so a row can name the same function twice.
    struct Case {
        const char* key;
        void (DataManager::*set)(int);
        int (DataManager::*get)() const;
    };
    const std::vector<Case> cases = {
        {"TotalCoins", &DataManager::TotalCoins, &DataManager::TotalCoins},
        {"TotalDistance", &DataManager::TotalScore, &DataManager::TotalScore},
        {"BestDistance", &DataManager::BestScore, &DataManager::BestScore},
        {"LTC", &DataManager::LifeTimeCoins, &DataManager::LifeTimeCoins},
        {"GP", &DataManager::GamesPlayed, &DataManager::GamesPlayed},
        {"HCs", &DataManager::HighestCoins, &DataManager::HighestCoins},
        {"LastDay", &DataManager::LastDayPlay, &DataManager::LastDayPlay},
        {"_currentAlphabetIndex", &DataManager::currentAlphabetIndex, &DataManager::currentAlphabetIndex},
        {"GetCurrentDayChellengedPrefs", &DataManager::GetTodaysChallengedIndex,
         &DataManager::GetTodaysChallengedIndex},
        {"LTD", &DataManager::LifeTimeDistance, &DataManager::LifeTimeDistance},
        {"BD", &DataManager::BestDistance, &DataManager::BestDistance},
        {"RedDiamonds", &DataManager::RedDiamonds, &DataManager::RedDiamonds},
        {"TotalDiamonds", &DataManager::TotalDiamondsPick, &DataManager::TotalDiamondsPick},
    };
    // Distinct values for every property at once: two properties sharing a key would overwrite each other.
    for (size_t i = 0; i < cases.size(); ++i) (dm.*cases[i].set)(1000 + static_cast<int>(i));
    // The reads start only after the whole table has been written. With a shared key, the earlier
    // property would then show the later one's number.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].key);
        // The fallback of -7 is never an expected number here, so a write that missed its key
        // cannot pass.
        EXPECT_EQ(Prefs::GetInt(cases[i].key, -7), 1000 + static_cast<int>(i)) << "write goes to the store at once";
        EXPECT_EQ((dm.*cases[i].get)(), 1000 + static_cast<int>(i));
        // Nothing cached: a value changed underneath is what the next read returns. Negatives are not clamped.
        Prefs::SetInt(cases[i].key, -5 - static_cast<int>(i));
        EXPECT_EQ((dm.*cases[i].get)(), -5 - static_cast<int>(i));
    }
}

TEST_F(ProfileTest, TotalsReadZeroWhenTheKeyHoldsAnotherType) {
    const auto& dm = Make<DataManager>();
    Prefs::SetString("TotalCoins", "12");
    // The text is not parsed as a number: a key of the wrong type counts as absent and gives the
    // default of 0.
    EXPECT_EQ(dm.TotalCoins(), 0);
}

TEST_F(ProfileTest, FirstTimePlayIsWrittenOnlyOnce) {
    auto& dm = Make<DataManager>();
    EXPECT_EQ(dm.FirstTimePlay(), 0);
    dm.FirstTimePlay(5);
    // Refused because the key already exists, so the 5 stays.
    dm.FirstTimePlay(7);
    EXPECT_EQ(dm.FirstTimePlay(), 5);
    // Also when the first write was 0, which reads the same as absent.
    Prefs::DeleteAll();
    dm.FirstTimePlay(0);
    // What blocks the second write is that the key is present, not that its value is nonzero. A
    // check on the value would take the stored 0 for unset and let the 7 through.
    dm.FirstTimePlay(7);
    EXPECT_EQ(dm.FirstTimePlay(), 0);
}

// ---------- Encodings ----------

TEST_F(ProfileTest, BooleanReadsOfStoredInts) {
    // A row is one state of the stored key together with the caller's default. Rows with the same
    // stored value differ only in the default, which shows where it matters.
    struct Case {
        bool present;
        int stored;
        bool def;
        bool expected;
    };
    const Case cases[] = {
        {false, 0, false, false}, {false, 0, true, true}, // absent -> caller's default
        {true, 1, false, true},   {true, 1, true, true},  //
        {true, 0, false, false},  {true, 0, true, false}, //
        {true, 2, false, false},  {true, 2, true, true},  // 2 means "unset" -> default
        {true, 3, false, false},  {true, 3, true, false}, // any other number is false
        {true, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "present=" << c.present << " stored=" << c.stored << " def=" << c.def);
        Prefs::DeleteAll();
        // The value is stored under the prefixed name while GetBool is given the bare one, so this
        // also pins the prefix.
        if (c.present) Prefs::SetInt("meadow:bool:Flag", c.stored);
        EXPECT_EQ(PrefsEncoding::GetBool("Flag", c.def), c.expected);
    }
}

TEST_F(ProfileTest, ChallengeCompleteUsesTheBooleanEncoding) {
    auto& dm = Make<DataManager>();
    dm.isChallengeComplete(true);
    EXPECT_EQ(Prefs::GetInt("meadow:bool:isChallengeCompletePrefs", -1), 1);
    // The boolean lives only under its prefixed key. Nothing may appear under the bare name.
    EXPECT_FALSE(Prefs::HasKey("isChallengeCompletePrefs"));
    EXPECT_TRUE(dm.isChallengeComplete());
    Prefs::SetInt("meadow:bool:isChallengeCompletePrefs", 2);
    EXPECT_FALSE(dm.isChallengeComplete()) << "unset marker falls back to the default, false";
    dm.isChallengeComplete(false);
    EXPECT_EQ(Prefs::GetInt("meadow:bool:isChallengeCompletePrefs", -1), 0);
}

TEST_F(ProfileTest, OwnedArrayStoreLayout) {
    auto& dm = Make<DataManager>();
    dm.currentPlayer({true, false, true, true});
    // Existing saves hold exactly these keys; a renamed prefix would lose every purchase.
    EXPECT_EQ(Prefs::GetInt("meadowArr:Bool:L:Owned", -1), 4);
    // An element key carries two prefixes, the boolean one around the array one, with the index
    // added at the end and no separator. Each element is thus stored as an ordinary encoded
    // boolean, 1 or 0.
    EXPECT_EQ(Prefs::GetInt("meadow:bool:meadowArr:Bool:Owned3", -1), 1);
    EXPECT_EQ(Prefs::GetInt("meadow:bool:meadowArr:Bool:Owned1", -1), 0);
    EXPECT_EQ(PrefsEncoding::ArrayElementKey("Owned", 3), "meadow:bool:meadowArr:Bool:Owned3");
    EXPECT_EQ(Prefs::Store().All().size(), 5u) << "length plus one key per element, nothing else";
}

TEST_F(ProfileTest, ShorterArrayLeavesStaleElementsUnread) {
    auto& dm = Make<DataManager>();
    dm.currentPlayer({true, true, true, true, true});
    // The second write sets the length to 3 and rewrites elements 0 to 2. Elements 3 and 4 stay in
    // the store, and only the length keeps them from being read.
    dm.currentPlayer({false, true, false});
    EXPECT_EQ(dm.currentPlayer(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(StoreHas(PrefsEncoding::ArrayElementKey("Owned", 3)));
    EXPECT_TRUE(StoreHas(PrefsEncoding::ArrayElementKey("Owned", 4)));
    EXPECT_EQ(Prefs::GetInt(PrefsEncoding::ArrayElementKey("Owned", 4), -1), 1) << "left as it was";
}

TEST_F(ProfileTest, ArrayReadsFromHandEditedStore) {
    struct Case {
        const char* what;
        int length;
        // Only the elements listed here are stored, so a length greater than the list leaves gaps.
        std::vector<std::pair<int, int>> elements; // index, stored int
        std::vector<bool> expected;
    };
    const std::vector<Case> cases = {
        {"length only: missing elements read false", 3, {}, {false, false, false}},
        {"element holding 2 or 3 reads false", 3, {{0, 2}, {1, 3}, {2, 1}}, {false, false, true}},
        {"negative length reads empty", -4, {{0, 1}}, {}},
        {"zero length reads empty", 0, {{0, 1}}, {}},
    };
    const auto& dm = Make<DataManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the elements of the previous case, which would otherwise fill the gaps of this
        // one.
        Prefs::DeleteAll();
        Prefs::SetInt(PrefsEncoding::ArrayLengthKey("OwnedDresses"), c.length);
        for (auto [i, v] : c.elements) Prefs::SetInt(PrefsEncoding::ArrayElementKey("OwnedDresses", i), v);
        // Elements are decoded with a default of false, so a missing one and the unset marker 2
        // both read false. A length of zero or less gives an empty array even though element 0 is
        // stored.
        EXPECT_EQ(dm._newDress(), c.expected);
    }
}

TEST_F(ProfileTest, AStoredLengthNoProfileReachesReadsEmptyWithOneLine) {
    constexpr int kMax = PrefsEncoding::MaxArrayLength;
    // One stored length with the array size it should give and the number of log lines the read
    // should produce.
    struct Case {
        int32_t length;
        size_t expected;
        size_t lines;
    };
    // The limit is inclusive: MaxArrayLength itself is still read in full and without a log line,
    // while one more is refused. A refused length gives an empty array, so a damaged number such
    // as INT32_MAX cannot cause a huge allocation or a very long loop.
    const Case cases[] = {
        {kMax, static_cast<size_t>(kMax), 0}, {kMax + 1, 0, 1}, {10'000'000, 0, 1}, {INT32_MAX, 0, 1}};
    const auto& dm = Make<DataManager>();
    eng::Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored length " << c.length);
        // Emptied for each case, so the line count below belongs to this read alone.
        eng::Log::Clear();
        Prefs::SetInt(PrefsEncoding::ArrayLengthKey("Owned"), c.length);
        // A true first element proves that an accepted length really leads to stored values and
        // not merely to an array of the right size.
        Prefs::SetInt(PrefsEncoding::ArrayElementKey("Owned", 0), 1);
        const std::vector<bool> owned = dm.currentPlayer();
        EXPECT_EQ(owned.size(), c.expected);
        // Indexing an empty vector is undefined behaviour, and the refused lengths give one.
        if (!owned.empty()) {
            EXPECT_TRUE(owned[0]);
        }
        const auto lines = eng::Log::Lines();
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines > 0) {
            // The line must name the array, so that a reader of the log can tell which stored
            // length was refused.
            EXPECT_NE(lines[0].find("Owned"), std::string::npos) << lines[0];
        }
    }
    eng::Log::SetEcho(true);
}

TEST_F(ProfileTest, ArraysDoNotShareKeys) {
    auto& dm = Make<DataManager>();
    dm.currentPlayer({true});
    dm._newDress({false, true});
    // The three arrays differ in length and content, so a shared length or element key would spoil
    // at least one of the reads below.
    dm.IsAlphabetPick({true, true, false});
    EXPECT_EQ(dm.currentPlayer(), (std::vector<bool>{true}));
    EXPECT_EQ(dm._newDress(), (std::vector<bool>{false, true}));
    EXPECT_EQ(dm.IsAlphabetPick(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(Prefs::HasKey("meadowArr:Bool:L:IsAlphabetPick"));
}

TEST_F(ProfileTest, NoEncodedKeyEqualsAPlainKey) {
    const std::vector<std::string> plain = {
        "TotalCoins", "BestDistance", "PowerUpTime", "TotalDistance", "LTC", "GP", "HCs", "LastDay",
        "_currentAlphabetIndex", "GetCurrentDayChellengedPrefs", "FTP", "LTD", "BD", "RedDiamonds", "TotalDiamonds",
        "Obj_Coins", "Obj_Gems", "Obj_Distance", "Obj_Score", "Obj_MagnetPicks", "Obj_JetPackPick",
        "Obj_Score_Booster", "Obj_CurrentIndex", "TOTAL COINS", "TOTAL GAMES", "TOTAL DISTANCE", "HIGHEST SCORE",
        "BEST DISTANCE", "HIGHEST COINS", "Owned", "OwnedDresses", "isChallengeCompletePrefs", "IsAlphabetPick",
        "LastDate", "ActiveMission", "ChosenDress0", "ChosenDress1"};
    std::vector<std::string> encoded;
    for (const std::string& k : plain) {
        encoded.push_back(PrefsEncoding::BoolKey(k));
        encoded.push_back(PrefsEncoding::ArrayLengthKey(k));
        for (size_t i = 0; i < 12; ++i) encoded.push_back(PrefsEncoding::ArrayElementKey(k, i));
    }
    for (const std::string& e : encoded)
        for (const std::string& p : plain) EXPECT_NE(e, p);
}

// ---------- DataManager singleton ----------

TEST_F(ProfileTest, GamesPlayedWrapsAt32BitsLikeTheLifetimeTotals) {
    Make<DataManager>();
    // Puts the count at the largest 32-bit value, so the single run counted below takes it across
    // the edge to INT_MIN.
    Prefs::SetInt("GP", INT_MAX);
    Make<GameManager>("GameManager"); // counts the run when it starts
    // The GameManager counts the run in its start step, which takes place during this frame.
    eng::Engine::Frame(kFrame);
    EXPECT_EQ(DataManager::data->GamesPlayed(), INT_MIN);
}

TEST_F(ProfileTest, SecondDataManagerDestroysItsOwnObject) {
    auto& first = Make<DataManager>("First");
    EXPECT_EQ(DataManager::data.Get(), &first);
    auto& secondObject = eng::GameObject::Create("Second");
    // The returned reference is dropped on purpose, because the object is destroyed while the
    // component is being added. The check on the next line needs no frame in between.
    secondObject.AddComponent<DataManager>();
    EXPECT_FALSE(secondObject.IsAlive());
    EXPECT_EQ(DataManager::data.Get(), &first);
    // One more frame shows that the removal of the duplicate does not harm the first manager or
    // its place in DataManager::data.
    eng::Engine::Frame(kFrame);
    EXPECT_TRUE(first.IsAlive());
    EXPECT_EQ(DataManager::data.Get(), &first);
}

TEST_F(ProfileTest, DataManagerAfterTheFirstIsGoneTakesOver) {
    auto& first = Make<DataManager>("First");
    eng::GameObject::Destroy(&first.gameObject());
    // Lets the destruction finish before a successor is made, so that the new manager is not taken
    // for a duplicate.
    eng::Engine::Frame(kFrame);
    auto& second = Make<DataManager>("Second");
    EXPECT_TRUE(second.IsAlive());
    EXPECT_EQ(DataManager::data.Get(), &second);
}

// ---------- DataPresistance ----------

TEST_F(ProfileTest, DataPresistanceDefaultsAndKeys) {
    auto& dp = Make<DataPresistance>();
    // Pairs a key with the value its getter returns while nothing is stored. As in the table
    // above, the member pointer types separate the overloads.
    struct Case {
        const char* key;
        int def;
        void (DataPresistance::*set)(int);
        int (DataPresistance::*get)() const;
    };
    const Case cases[] = {
        {"Obj_Coins", 100, &DataPresistance::_Coins, &DataPresistance::_Coins},
        {"Obj_Gems", 100, &DataPresistance::_Gems, &DataPresistance::_Gems},
        {"Obj_Distance", 500, &DataPresistance::_Distance, &DataPresistance::_Distance},
        {"Obj_Score", 500, &DataPresistance::_Score, &DataPresistance::_Score},
        {"Obj_MagnetPicks", 2, &DataPresistance::_MagnetsPicks, &DataPresistance::_MagnetsPicks},
        {"Obj_JetPackPick", 2, &DataPresistance::_JetPackPicks, &DataPresistance::_JetPackPicks},
        {"Obj_Score_Booster", 2, &DataPresistance::_ScoreBoosterPicks, &DataPresistance::_ScoreBoosterPicks},
        {"Obj_CurrentIndex", 1, &DataPresistance::currentIndex, &DataPresistance::currentIndex},
    };
    // The defaults are read before the first write, while the store is still empty.
    for (const Case& c : cases) EXPECT_EQ((dp.*c.get)(), c.def) << c.key;
    int v = 0;
    // The values count up from 0, so each key gets its own number and Obj_Coins gets 0. That row
    // shows that a stored 0 is returned as it is and does not fall back to the default of 100.
    for (const Case& c : cases) (dp.*c.set)(v++);
    v = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Prefs::GetInt(c.key, -1), v) << c.key;
        // The counter moves on only in this last use, so both checks of a row compare with the
        // same number.
        EXPECT_EQ((dp.*c.get)(), v++) << c.key << ": 0 is a real value, not the default";
    }
}

TEST_F(ProfileTest, LaterDataPresistanceReplacesInstance) {
    const auto& a = Make<DataPresistance>("A");
    EXPECT_EQ(DataPresistance::instance.Get(), &a);
    const auto& b = Make<DataPresistance>("B");
    // Unlike DataManager, the latest instance takes over here, and the earlier object is left
    // alive.
    EXPECT_EQ(DataPresistance::instance.Get(), &b);
    EXPECT_TRUE(a.IsAlive());
}

// ---------- stats ----------

class StatsTest : public ProfileTest {
protected:
    // A stats component with its labels in a fixed order, so a test can compare the whole screen
    // as one list.
    struct Screen {
        stats* s = nullptr;
        std::vector<eng::Text*> labels; // coins, games, distance, highest score, best distance, highest coins
    };

    // Returns as soon as the component has been added and wired. Awake has run by then, but Start
    // has not, so a test that needs stats::Instance must step a frame first.
    static Screen MakeScreen() {
        auto& go = eng::GameObject::Create("Stats");
        Screen screen;
        std::vector<eng::Text*> texts;
        for (int i = 0; i < 6; ++i) texts.push_back(&eng::GameObject::Create("Label", &go.transform()).AddComponent<eng::Text>());
        screen.s = &go.AddComponent<stats>();
        // The fields are wired after AddComponent, so Awake runs before the labels are set and
        // cannot count on them.
        screen.s->totalCoins = texts[0];
        screen.s->totalGames = texts[1];
        screen.s->totalDistance = texts[2];
        screen.s->highestScore = texts[3];
        screen.s->bestDistance = texts[4];
        screen.s->highestCoins = texts[5];
        screen.labels = texts;
        return screen;
    }

    static std::vector<std::string> Shown(const Screen& screen) {
        std::vector<std::string> out;
        for (const eng::Text* t : screen.labels) out.push_back(t->text);
        return out;
    }
};

TEST_F(StatsTest, FreshInstallShowsSixZeros) {
    const Screen screen = MakeScreen();
    for (const char* key :
         {"TOTAL COINS", "TOTAL GAMES", "TOTAL DISTANCE", "HIGHEST SCORE", "BEST DISTANCE", "HIGHEST COINS"}) {
        // No frame has been stepped yet, so the keys must already exist when AddComponent returns.
        EXPECT_TRUE(Prefs::HasKey(key)) << key << " created by Awake";
        EXPECT_EQ(Prefs::GetInt(key, -1), 0) << key;
    }
    screen.s->UpdateStats();
    EXPECT_EQ(Shown(screen), (std::vector<std::string>(6, "0")));
}

TEST_F(StatsTest, RunEndFillsEachLabelFromItsOwnKey) {
    const Screen screen = MakeScreen();
    stats& s = *screen.s;
    s.AddTotalCoins(30);
    s.AddTotalCoins(12);
    s.AddTotalGames();
    s.AddTotalGames();
    // The distance total becomes -250 and then 1000, which the label shows as "1,000". An addition
    // that ignored negative amounts would give 1,250.
    s.AddTotalDistance(-250); // negative distances are added as given
    s.AddTotalDistance(1250);
    s.UpdateHighestScore(777);
    s.UpdateBestDistance(640);
    s.UpdateHighestCoins(30);
    s.UpdateStats();
    EXPECT_EQ(Shown(screen), (std::vector<std::string>{"42", "2", "1,000", "777", "640", "30"}))
        << "numbers are grouped as the player's language writes them";
}

TEST_F(StatsTest, BestsOnlyGrow) {
    const Screen screen = MakeScreen();
    struct Case {
        int stored;
        int run;
        int expected;
    };
    // The rows cover a run just below, equal to and just above the stored best. The negative ones
    // show a plain comparison without a floor at zero: -3 does not replace 0, but it does replace
    // -10.
    const Case cases[] = {{500, 499, 500}, {500, 500, 500}, {500, 501, 501}, {0, -3, 0}, {-10, -3, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored=" << c.stored << " run=" << c.run);
        // The stored values are overwritten for each row, because the bests left by the previous
        // row would otherwise decide the result.
        Prefs::SetInt("HIGHEST SCORE", c.stored);
        Prefs::SetInt("BEST DISTANCE", c.stored);
        Prefs::SetInt("HIGHEST COINS", c.stored);
        screen.s->UpdateHighestScore(c.run);
        screen.s->UpdateBestDistance(c.run);
        screen.s->UpdateHighestCoins(c.run);
        EXPECT_EQ(Prefs::GetInt("HIGHEST SCORE", 0), c.expected);
        EXPECT_EQ(Prefs::GetInt("BEST DISTANCE", 0), c.expected);
        EXPECT_EQ(Prefs::GetInt("HIGHEST COINS", 0), c.expected);
    }
}

TEST_F(StatsTest, ZeroCoinRunStillCountsAGame) {
    const Screen screen = MakeScreen();
    screen.s->AddTotalCoins(0);
    // The number of games comes only from this call, not from the coins, so a run without coins
    // has to make it too.
    screen.s->AddTotalGames();
    screen.s->UpdateStats();
    EXPECT_EQ(screen.labels[0]->text, "0");
    EXPECT_EQ(screen.labels[1]->text, "1");
}

TEST_F(StatsTest, TotalsWrapAt32Bits) {
    const Screen screen = MakeScreen();
    Prefs::SetInt("TOTAL COINS", INT_MAX);
    // INT_MAX + 1 must give INT_MIN. Signed overflow is undefined in C++, so the sum has to be
    // formed in a way that defines the wrap, for example in unsigned arithmetic.
    screen.s->AddTotalCoins(1);
    EXPECT_EQ(Prefs::GetInt("TOTAL COINS", 0), INT_MIN);
    Prefs::SetInt("TOTAL DISTANCE", INT_MIN);
    // The same edge from the other side: INT_MIN - 1 comes out as INT_MAX.
    screen.s->AddTotalDistance(-1);
    EXPECT_EQ(Prefs::GetInt("TOTAL DISTANCE", 0), INT_MAX);
    Prefs::SetInt("TOTAL GAMES", INT_MAX);
    screen.s->AddTotalGames();
    EXPECT_EQ(Prefs::GetInt("TOTAL GAMES", 0), INT_MIN);
    screen.s->UpdateStats();
    // Grouping has to cope with the sign and with the most negative value, which has no positive
    // counterpart in 32 bits.
    EXPECT_EQ(screen.labels[1]->text, "-2,147,483,648");
}

TEST_F(StatsTest, AddingToAnAbsentKeyStartsFromZero) {
    const Screen screen = MakeScreen();
    Prefs::DeleteAll(); // e.g. the player reset the profile while the menu was open
    // The keys made by Awake are gone at this point, so the update has to treat a missing total as
    // 0 and create the key again: 0 + 9 = 9.
    screen.s->AddTotalCoins(9);
    screen.s->UpdateHighestCoins(9);
    EXPECT_EQ(Prefs::GetInt("TOTAL COINS", -1), 9);
    EXPECT_EQ(Prefs::GetInt("HIGHEST COINS", -1), 9);
}

TEST_F(StatsTest, SecondStatsKeepsTotalsAndTakesInstanceAtStart) {
    const Screen menu = MakeScreen();
    menu.s->AddTotalCoins(50);
    menu.s->UpdateHighestScore(80);
    // Start runs in this frame and sets stats::Instance to the menu's component.
    eng::Engine::Frame(kFrame);
    EXPECT_EQ(stats::Instance.Get(), menu.s);

    // A second Awake meets keys that already exist and must leave them alone. Writing zeros again
    // would wipe the 50 coins and the score of 80.
    const Screen run = MakeScreen();
    EXPECT_EQ(Prefs::GetInt("TOTAL COINS", 0), 50);
    EXPECT_EQ(Prefs::GetInt("HIGHEST SCORE", 0), 80);
    EXPECT_EQ(stats::Instance.Get(), menu.s) << "Instance moves in Start, not Awake";
    // Now the second component starts and takes over Instance, although the first is still alive.
    eng::Engine::Frame(kFrame);
    EXPECT_EQ(stats::Instance.Get(), run.s);
    // The label reads 50 because the totals live in the store and not in the component that added
    // them.
    run.s->UpdateStats();
    EXPECT_EQ(run.labels[0]->text, "50");
}

TEST_F(StatsTest, CurrentFallsBackBeforeStartAndAfterDestroy) {
    EXPECT_EQ(stats::Current(), nullptr) << "nothing from an earlier test may leak through";
    const Screen first = MakeScreen();
    // Before the first frame Instance is still empty, so Current has to find the component in
    // another way.
    EXPECT_FALSE(stats::Instance) << "not started yet";
    EXPECT_EQ(stats::Current(), first.s);
    eng::Engine::Frame(kFrame);
    const Screen second = MakeScreen();
    // No frame follows, so Current must stop returning the destroyed component at once, even
    // though Instance was set to it.
    eng::GameObject::Destroy(&first.s->gameObject());
    EXPECT_EQ(stats::Current(), second.s) << "Instance is gone; the unstarted one is found";
}

TEST_F(StatsTest, MissingLabelsAreSkipped) {
    const Screen screen = MakeScreen();
    screen.s->AddTotalGames();
    // Two ways for a label to be missing: this one was never assigned, and the next one is
    // assigned but its object has been destroyed.
    screen.s->totalCoins = nullptr;
    eng::GameObject::Destroy(&screen.labels[2]->gameObject());
    // Carries out the destruction, so UpdateStats meets a label whose object is gone.
    eng::Engine::Frame(kFrame);
    screen.s->UpdateStats();
    EXPECT_EQ(screen.labels[0]->text, "") << "unset label untouched";
    EXPECT_EQ(screen.labels[1]->text, "1");
    // This label comes after the destroyed one in the list, so the update has to skip the gap and
    // go on rather than stop there.
    EXPECT_EQ(screen.labels[3]->text, "0");
}

} // namespace

// The objective cycle: what a new player starts on, one completion per run, the growth of each
// target and the wrap after the last, where each kind is reported from, and a stored state that no
// run could have written.
#include "game/profile/_ObjectiveManager.h"

#include <climits>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PlayerCollisionDetector.h"
#include "game/core/PlayerScript.h"
#include "game/profile/DataPresistance.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/game/GameFixture.h"

namespace {

class ObjectiveTest : public EngineTest {
protected:
    // A scene with the profile record and the chain, started.
    static _ObjectiveManager& Start() {
        eng::GameObject& g = eng::GameObject::Create("Objectives");
        g.AddComponent<DataPresistance>();
        auto& m = g.AddComponent<_ObjectiveManager>();
        m.mission1Text = &eng::GameObject::Create("m1").AddComponent<eng::Text>();
        m.mission2Text = &eng::GameObject::Create("m2").AddComponent<eng::Text>();
        m.mission3Text = &eng::GameObject::Create("m3").AddComponent<eng::Text>();
        Frames(1);
        return m;
    }
    static int Stored(const char* key) { return eng::Prefs::GetInt(key, -999); }
};

class ObjectiveRunTest : public GameTest {};

} // namespace

TEST_F(ObjectiveTest, AFreshPlayerWorksOnGemsAndTheHundredthGemCompletesIt) {
    _ObjectiveManager& m = Start();
    EXPECT_EQ(m.currentIndex, 1);
    EXPECT_EQ(m._Score, 500); // the stored default, not the component's own 5000
    ASSERT_EQ(m._objectivesList.size(), 7u);
    EXPECT_EQ(m.mission1Text->text, "1. Collect 100 Gems In Single Run.");
    EXPECT_EQ(m.mission2Text->text, "2. Run 500 Meters In Single Run.");
    EXPECT_EQ(m.mission3Text->text, "3. Score 500 Points In Single Run.");
    EXPECT_TRUE(m.GetCurrentObjective("Gems"));
    EXPECT_FALSE(m.GetCurrentObjective("Coins"));

    m.IsObjectiveComplete(500, "Coins"); // not the current kind
    m.IsObjectiveComplete(500, "Diamonds"); // no kind at all
    m.IsObjectiveComplete(99, "Gems");
    EXPECT_FALSE(m.IsComplete);
    EXPECT_TRUE(eng::Prefs::Store().All().empty());

    m.IsObjectiveComplete(100, "Gems");
    EXPECT_TRUE(m.IsComplete);
    EXPECT_EQ(m._Gems, 200);
    EXPECT_EQ(m.currentIndex, 2);
    EXPECT_EQ(Stored("Obj_Gems"), 200);
    EXPECT_EQ(Stored("Obj_CurrentIndex"), 2);
    EXPECT_EQ(Stored("Obj_Distance"), 500);
    // The labels keep what they showed until the next start.
    EXPECT_EQ(m.mission1Text->text, "1. Collect 100 Gems In Single Run.");

    // One completion a run: the distance target met in the same run does nothing.
    m.IsObjectiveComplete(10000, "Meters");
    EXPECT_EQ(m.currentIndex, 2);
    EXPECT_EQ(m._Distance, 500);
    // The next run can.
    m.GetDataFromPrefs();
    EXPECT_FALSE(m.IsComplete);
    m.IsObjectiveComplete(500, "Meters");
    EXPECT_EQ(m.currentIndex, 3);
    EXPECT_EQ(Stored("Obj_Distance"), 1000);
}

TEST_F(ObjectiveTest, TargetsGrowByKindAndTheCycleWrapsToCoins) {
    struct Step {
        const char* word;
        int32_t target, grown;
    };
    eng::Prefs::SetInt("Obj_CurrentIndex", 3);
    _ObjectiveManager& m = Start();
    const Step steps[] = {{"Points", 500, 1000}, {"Magnets", 2, 4}, {"BoomStick", 2, 4}, {"Score Boosters ", 2, 4},
                          {"Coins", 100, 200}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.word);
        m.GetDataFromPrefs();
        ASSERT_TRUE(m.GetCurrentObjective(s.word));
        m.IsObjectiveComplete(s.target - 1, s.word);
        ASSERT_FALSE(m.IsComplete);
        m.IsObjectiveComplete(s.target, s.word);
        ASSERT_TRUE(m.IsComplete);
    }
    EXPECT_EQ(Stored("Obj_Score"), 1000);
    EXPECT_EQ(Stored("Obj_MagnetPicks"), 4);
    EXPECT_EQ(Stored("Obj_JetPackPick"), 4);
    EXPECT_EQ(Stored("Obj_Score_Booster"), 4);
    EXPECT_EQ(Stored("Obj_Coins"), 200);
    EXPECT_EQ(Stored("Obj_CurrentIndex"), 1);
}

TEST_F(ObjectiveTest, AfterTheScoreBoostersTheNextStartShowsTheCoinObjectiveAsNumberZero) {
    eng::Prefs::SetInt("Obj_CurrentIndex", 6);
    _ObjectiveManager& first = Start();
    first.IsObjectiveComplete(2, "Score Boosters ");
    EXPECT_EQ(Stored("Obj_CurrentIndex"), 0);
    eng::Engine::ResetForTests(); // the next scene load, same profile
    _ObjectiveManager& next = Start();
    EXPECT_EQ(next.mission1Text->text, "0. Collect 100 Coins In Single Run.");
    EXPECT_EQ(next.mission3Text->text, "2. Run 500 Meters In Single Run.");
    EXPECT_EQ(next.mission2Text->text, "1. Collect 100 Gems In Single Run.");
}

TEST_F(ObjectiveTest, AHugeTargetStopsAtTheLargestNumberInsteadOfWrappingNegative) {
    eng::Prefs::SetInt("Obj_CurrentIndex", 0);
    eng::Prefs::SetInt("Obj_Coins", INT_MAX / 2 + 1);
    _ObjectiveManager& m = Start();
    m.IsObjectiveComplete(INT_MAX / 2 + 1, "Coins");
    EXPECT_EQ(Stored("Obj_Coins"), INT_MAX);
}

TEST_F(ObjectiveTest, AStoredStateNoRunWritesStartsSaneWithOneLine) {
    eng::Prefs::SetInt("Obj_Gems", -5);
    eng::Prefs::SetInt("Obj_Distance", 0);
    eng::Prefs::SetInt("Obj_CurrentIndex", 12);
    _ObjectiveManager& m = Start();
    EXPECT_EQ(m._Gems, 100);
    EXPECT_EQ(m._Distance, 500);
    EXPECT_EQ(m.currentIndex, 1);
    EXPECT_EQ(m.mission1Text->text, "1. Collect 100 Gems In Single Run.");
    int lines = 0;
    for (const std::string& l : eng::Log::Lines()) lines += l.find("objectives:") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // A negative position would have read past the start of the list.
    eng::Prefs::SetInt("Obj_CurrentIndex", -1);
    m.GetDataFromPrefs();
    EXPECT_EQ(m.currentIndex, 1);
}

// The run's reports: gems from the HUD, the distance every frame (less ten per coin and gem), the
// score only at game over, pick-ups from collision dispatch.
TEST_F(ObjectiveRunTest, TheRunReportsEachKindFromWhereItIsCounted) {
    LoadRun();
    _ObjectiveManager& m = *_ObjectiveManager::Instance;
    ASSERT_EQ(m.currentIndex, 1);
    Take("Gem", 99);
    EXPECT_EQ(m.currentIndex, 1);
    Take("Gem");
    EXPECT_EQ(m.currentIndex, 2);

    // Distance: a new run opens the next chance; "Run 500 Meters" is met at 500 meters run, however
    // many coins and gems were collected on the way.
    LoadRun();
    _ObjectiveManager& run2 = *_ObjectiveManager::Instance;
    ASSERT_EQ(run2.currentIndex, 2);
    Tap();
    RunState& hud = Run();
    hud.coinsCollected = 10;
    hud.gemsCollected = 3;
    while (hud.score < 499 && Playing()) Frames(1);
    EXPECT_EQ(run2.currentIndex, 2) << "distance " << hud.score;
    while (hud.score < 500 && Playing()) Frames(1);
    ASSERT_EQ(hud.score, 500);
    EXPECT_EQ(run2.currentIndex, 3) << "distance " << hud.score;

    // Score: only the final score at game over counts.
    LoadRun();
    _ObjectiveManager& run3 = *_ObjectiveManager::Instance;
    GamePlayGUI& gui3 = *GamePlayGUI::instance;
    Tap();
    Take("Coin", 60); // 600 points at the end, none before
    Frames(10);
    EXPECT_EQ(run3.currentIndex, 3);
    gui3.ShowScore();
    EXPECT_EQ(run3.currentIndex, 4);

    // Magnets: the pick-up count from collision dispatch.
    LoadRun();
    Take("MagnetPower");
    EXPECT_EQ(_ObjectiveManager::Instance->currentIndex, 4);
    Take("MagnetPower");
    EXPECT_EQ(_ObjectiveManager::Instance->currentIndex, 5);
    EXPECT_EQ(eng::Prefs::GetInt("Obj_MagnetPicks", 0), 4);
}

// Pick-up objectives hear the run's pick-ups: only the current kind's count completes, at its
// target; the score boosters' word is found with or without the space it was once written with.
TEST_F(ObjectiveRunTest, PickUpObjectivesCompleteFromTheRunsOwnPickUpCounts) {
    struct Row {
        int32_t position;
        const char* other; // a pick-up of another kind: counts for nothing here
        const char* tag;
        const char* storedTarget;
    };
    for (const Row& row : {Row{5, "MagnetPower", "BoomStick", "Obj_JetPackPick"}, Row{6, "BoomStick", "BoostPower", "Obj_Score_Booster"}}) {
        SCOPED_TRACE(row.tag);
        eng::Prefs::SetInt("Obj_CurrentIndex", row.position);
        LoadRun();
        _ObjectiveManager& m = *_ObjectiveManager::Instance;
        Take(row.other);
        Take(row.other);
        Take(row.tag);
        EXPECT_EQ(m.currentIndex, row.position);
        Take(row.tag);
        EXPECT_EQ(m.currentIndex, (row.position + 1) % _ObjectiveManager::kCount);
        EXPECT_EQ(eng::Prefs::GetInt(row.storedTarget, 0), 4);
    }
    LoadRun();
    _ObjectiveManager& m = *_ObjectiveManager::Instance;
    m.currentIndex = 6;
    EXPECT_TRUE(m.GetCurrentObjective("Score Boosters"));
    EXPECT_TRUE(m.GetCurrentObjective("Score Boosters "));
}

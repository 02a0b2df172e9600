// The missions panel: the ladder it shows, which reports tick a box, that a ticked box always
// means the active mission's goal was met in the run, and that the ladder then moves on and keeps
// its place.
#include "game/profile/Missions.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/ui/GamePlayGUI.h"
#include "game/profile/MissionProgress.h"
#include "tests/game/GameFixture.h"

namespace {
class MissionsTest : public EngineTest {
protected:
    static Missions& Make(int active) {
        // Switched off while its fields are set, as a scene build sets them before the creation step.
        eng::GameObject& g = eng::GameObject::Create("Missions");
        g.SetActive(false);
        auto& m = g.AddComponent<Missions>();
        m.currentMissionActive = active;
        m.Mission1Text = &eng::GameObject::Create("one").AddComponent<eng::Text>();
        m.Mission2Text = &eng::GameObject::Create("two").AddComponent<eng::Text>();
        for (int i = 0; i < Missions::kMissionCount; ++i)
            m.MissionToggle.emplace_back(&eng::GameObject::Create("tick").AddComponent<eng::Toggle>());
        g.SetActive(true);
        return m;
    }
    static std::vector<int> Ticked(const Missions& m) {
        std::vector<int> out;
        for (size_t i = 0; i < m.MissionToggle.size(); ++i)
            if (m.MissionToggle[i]->isOn()) out.push_back(static_cast<int>(i));
        return out;
    }
};
class MissionsRunTest : public GameTest {};
} // namespace

TEST_F(MissionsTest, ThePanelShowsTheActiveMissionAndTheNext) {
    Missions& m = Make(0);
    ASSERT_EQ(m._Missions.size(), 36u);
    // The ladder keeps its own texts; the labels write the amounts as the player's language does.
    EXPECT_EQ(m._Missions[0], "Collect 0200 Coins");
    EXPECT_EQ(m.Mission1Text->text, "Collect 200 Coins");
    EXPECT_EQ(m.Mission2Text->text, "Score 1,000 Points");
    EXPECT_EQ(m._Missions[35], "Score 50000 Points");
    EXPECT_EQ(Missions::Amount("Collect 0200 Coins"), 200);
    EXPECT_EQ(Missions::Amount("Pick Up 2 2x Magnets"), 2);
    EXPECT_EQ(Missions::Amount("Slide 10 Times"), 10);
}

TEST_F(MissionsTest, ReportsTickTheActiveBoxWhenTheActiveOrTheNextMissionMatches) {
    struct Case {
        int active;
        const char *value, *powerUp;
        bool ticks;
    };
    const Case cases[] = {
        {0, "Coins", "Collect", true},    {0, "Points", "Score", true},  // the next one matches
        {0, "Times", "Jump", false},      {4, "Magnets", "JetPack", true}, // the next is a jetpack mission
        {5, "Magnets", "JetPack", true},  {6, "Magnets", "JetPack", false}, {0, "coins", "Collect", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << " " << c.value << " " << c.powerUp);
        eng::Engine::ResetForTests();
        Missions& m = Make(c.active);
        m.CheckCoins(c.value, c.powerUp);
        EXPECT_EQ(Ticked(m), c.ticks ? std::vector<int>{c.active} : std::vector<int>{});
    }
}

TEST_F(MissionsTest, ACountTicksOnlyWhenItReachesTheActiveMissionsAmountAndTheNextIsKept) {
    Missions& m = Make(0);
    m.ReportCount("Points", "Score", 5000); // the next mission's words: not this mission's goal
    m.ReportCount("Coins", "Collect", 199);
    EXPECT_TRUE(Ticked(m).empty());
    EXPECT_FALSE(eng::Prefs::HasKey(Missions::kActiveMissionKey));
    m.ReportCount("Coins", "Collect", 200);
    EXPECT_EQ(Ticked(m), std::vector<int>{0});
    EXPECT_EQ(eng::Prefs::GetInt(Missions::kActiveMissionKey, -1), 1);
    EXPECT_EQ(m.Mission1Text->text, "Collect 200 Coins") << "the ticked mission stays on its panel";

    eng::Engine::ResetForTests(); // the store stays, as from one scene to the next
    Missions& next = Make(0);
    EXPECT_EQ(next.currentMissionActive, 1) << "the kept place, over the scene's";
    EXPECT_EQ(next.Mission1Text->text, "Score 1,000 Points");
    EXPECT_EQ(next.Mission2Text->text, "Jump 10 Times");
    EXPECT_TRUE(Ticked(next).empty());
    // A tick without its goal met (CheckCoins alone matches words) moves nothing.
    next.CheckCoins("Times", "Jump");
    EXPECT_EQ(eng::Prefs::GetInt(Missions::kActiveMissionKey, -1), 1);
}

TEST_F(MissionsTest, TheLastMissionShowsTheFirstAsNextAndStartsTheLadderAgain) {
    Missions& m = Make(35);
    EXPECT_EQ(m.Mission1Text->text, "Score 50,000 Points");
    EXPECT_EQ(m.Mission2Text->text, "Collect 200 Coins");
    m.ReportCount("Points", "Score", 50000);
    EXPECT_EQ(Ticked(m), std::vector<int>{35});
    EXPECT_EQ(eng::Prefs::GetInt(Missions::kActiveMissionKey, -1), 0);
    m.CheckCoins("Coins", "Collect"); // the next one, the first, matches too
    EXPECT_EQ(Ticked(m), std::vector<int>{35});
}

TEST_F(MissionsTest, AnActiveMissionOutsideTheLadderShowsTheFirstWithOneLine) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "the scene's");
        eng::Engine::ResetForTests();
        eng::Prefs::DeleteAll();
        eng::Log::Clear();
        if (stored) eng::Prefs::SetInt(Missions::kActiveMissionKey, -3);
        Missions& m = Make(stored ? 0 : 36);
        EXPECT_EQ(m.currentMissionActive, 0);
        EXPECT_EQ(m.Mission1Text->text, "Collect 200 Coins");
        EXPECT_EQ(eng::Log::Lines().size(), 1u);
    }
}

// The panel is kept across loads, and a new run's panel replaces the kept one: reloading the run
// again and again leaves one panel. The run counts its jumps and slides for the ladder, and its
// 200th coin ticks "Collect 0200 Coins".
TEST_F(MissionsRunTest, OnePanelAcrossRunsAndTheRunsCountsReachIt) {
    LoadRun();
    LoadRun();
    LoadRun();
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<Missions>(true).size(), 1u);
    Missions& m = *Missions::Instance;
    ASSERT_EQ(m.ActiveMission(), "Collect 0200 Coins");
    const MissionProgress& counts = *eng::GameObject::FindObjectOfType<MissionProgress>();
    Tap();
    for (int i = 0; i < 3; ++i) {
        eng::Input::QueueKeyDown(eng::Key::Up);
        Frames(2);
        while (!PlayerScript::instance->isGrounded) Frames(1);
        Frames(2);
    }
    eng::Input::QueueKeyDown(eng::Key::Down);
    Frames(60);
    EXPECT_EQ(counts.jumps, 3);
    EXPECT_EQ(counts.slides, 1);

    Take("Coin", 199);
    Frames(1);
    EXPECT_FALSE(m.MissionToggle[0]->isOn());
    Take("Coin");
    Frames(1);
    const auto box = [](const char* name) { // the panel is down until the game-over screen
        int found = 0;
        bool on = false;
        for (const eng::Toggle* t : eng::GameObject::FindObjectsOfType<eng::Toggle>(true))
            if (t->gameObject().name == name) {
                ++found;
                on = t->isOn();
            }
        EXPECT_EQ(found, 1) << name;
        return on;
    };
    EXPECT_TRUE(box("Mission1Tick"));
    EXPECT_FALSE(box("Mission2Tick"));

    // The next run's panel shows the next mission, and the ladder goes on from there: its tick goes
    // to the first line's box too.
    LoadRun();
    Missions& next = *Missions::Instance;
    EXPECT_EQ(next.ActiveMission(), "Score 1000 Points");
    EXPECT_EQ(next.Mission1Text->text, "Score 1,000 Points");
    EXPECT_FALSE(box("Mission1Tick"));
    next.ReportCount("Points", "Score", 1000);
    EXPECT_TRUE(box("Mission1Tick"));
    EXPECT_FALSE(box("Mission2Tick"));
    LoadRun();
    EXPECT_EQ(Missions::Instance->ActiveMission(), "Jump 10 Times");
}

// A score mission is met by the final score (distance plus coins and gems), which the game-over
// screen computes as it opens, not by the distance the runner goes back to showing right after.
TEST_F(MissionsRunTest, AScoreMissionIsMetByTheFinalScoreNotTheDistance) {
    eng::Prefs::SetInt("ActiveMission", 1);
    LoadRun();
    ASSERT_EQ(Missions::Instance->ActiveMission(), "Score 1000 Points");
    Tap();
    Frames(30);
    Take("Coin", 100); // 1000 points at the end, whatever the distance
    GameManager::instance->Over();
    Advance(1.5);
    ASSERT_TRUE(GamePlayGUI::instance->gameOverScreenPrefab->activeInHierarchy());
    ASSERT_LT(Run().score, 1000) << "the distance alone would meet the mission";
    EXPECT_TRUE(Missions::Instance->MissionToggle[1]->isOn());
    EXPECT_EQ(eng::Prefs::GetInt("ActiveMission", -1), 2);
}

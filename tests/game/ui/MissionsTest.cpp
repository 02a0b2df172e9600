// The missions panel: the ladder it shows, which reports tick a box, and that a ticked box always
// means the active mission's goal was met in the run.
#include "game/ui/Missions.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game/core/PlayerScript.h"
#include "game/ui/GamePlayGUI.h"
#include "game/ui/MissionProgress.h"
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

TEST_F(MissionsTest, ACountTicksOnlyWhenItReachesTheActiveMissionsAmount) {
    Missions& m = Make(0);
    m.ReportCount("Points", "Score", 5000); // the next mission's words: not this mission's goal
    m.ReportCount("Coins", "Collect", 199);
    EXPECT_TRUE(Ticked(m).empty());
    m.ReportCount("Coins", "Collect", 200);
    EXPECT_EQ(Ticked(m), std::vector<int>{0});
}

TEST_F(MissionsTest, AnActiveMissionOutsideTheLadderShowsTheFirstWithOneLine) {
    Missions& m = Make(35);
    EXPECT_EQ(m.currentMissionActive, 0);
    EXPECT_EQ(m.Mission1Text->text, "Collect 200 Coins");
    EXPECT_EQ(eng::Log::Lines().size(), 1u);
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

    GamePlayGUI& gui = *GamePlayGUI::instance;
    for (int i = 0; i < 199; ++i) gui.OnCoinCollected();
    Frames(1);
    EXPECT_FALSE(m.MissionToggle[0]->isOn());
    gui.OnCoinCollected();
    Frames(1);
    EXPECT_TRUE(m.MissionToggle[0]->isOn());
    EXPECT_FALSE(m.MissionToggle[1]->isOn());
}

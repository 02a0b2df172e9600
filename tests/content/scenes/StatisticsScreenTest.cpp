// The statistics screen in the main menu: six zeros on a new profile, a run's values once it ended.
#include "content/scenes/StatisticsScreen.h"

#include "game/core/GameManager.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

class StatisticsScreenTest : public MenuTest {
protected:
    static std::vector<std::string> Values() {
        std::vector<std::string> out;
        for (const char* name : {"totalCoins", "totalGames", "totalDistance", "highestScore", "bestDistance", "highestCoins"})
            out.push_back(Widget(name).GetComponent<eng::Text>()->text);
        return out;
    }
    static std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (const char* name : {"LifetimeTitle", "totalCoinsCaption", "totalGamesCaption", "totalDistanceCaption",
                                 "BestTitle", "highestScoreCaption", "bestDistanceCaption", "highestCoinsCaption"})
            out.push_back(Widget(name).GetComponent<eng::Text>()->text);
        return out;
    }
};

TEST_F(StatisticsScreenTest, ANewProfileShowsSixZerosAndAFinishedRunShowsItsValues) {
    LoadMenu();
    Click("Statistics");
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_EQ(Values(), std::vector<std::string>(6, "0"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"LIFE TIME STATS", "TOTAL COINS", "TOTAL GAMES", "TOTAL DISTANCE",
                                                    "BEST STATS", "HIGHEST SCORE", "BEST DISTANCE", "HIGHEST COINS"}));
    Click("StatisticsScreenBack");
    EXPECT_TRUE(Shown("MainMenu"));

    // The back key closes a screen too, and that press does not also ask to quit.
    Click("Statistics");
    eng::Input::QueueKeyDown(eng::Key::Back);
    Frames(1);
    EXPECT_FALSE(Shown("StatisticsScreen"));
    EXPECT_TRUE(Shown("MainMenu"));
    Advance(1.0);
    EXPECT_FALSE(Shown("ExitMenu"));
    EXPECT_TRUE(Shown("MainMenu"));

    LoadRun();
    Tap();
    RunState& run = *RunState::instance;
    run.score = 1234;
    run.coinsCollected = 56;
    run.gemsCollected = 2;
    eng::Time::SetTimeScale(1.0f);
    GameManager::instance->Over();
    Frames(1);

    LoadMenu();
    Click("Statistics");
    // Score 1234 + 56 x 10 + 2 x 20; numbers grouped as the language writes them.
    EXPECT_EQ(Values(), (std::vector<std::string>{"56", "1", "1,234", "1,834", "1,234", "56"}));
}

} // namespace

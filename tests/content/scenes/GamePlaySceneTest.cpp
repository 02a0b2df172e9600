// The "Game Play" scene as built: every one of its buttons, clicked through the session script on
// the screen a player finds it on, plays the click sound.
#include "app/AdsFake.h"
#include "app/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "game/ui/PauseScreenScript.h"
#include "tests/game/GameFixture.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
class GamePlaySceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); }); // as a session routes presses
    }
    void TearDown() override {
        eng::Engine::SetInputHook(nullptr);
        GameTest::TearDown();
    }
    // Ends a short run the way declining the save-me offer does, and waits for the game-over screen,
    // where the scene's buttons are.
    static void ReachGameOver() {
        LoadRun();
        Tap();
        Advance(0.5);
        GameManager::instance->GameIsOver();
        eng::Time::SetTimeScale(1.0f);
        GameManager::instance->rewadedVideoPanel->SetActive(false);
        GameManager::instance->Over();
        Advance(1.5);
    }
};
} // namespace

TEST_F(GamePlaySceneTest, EveryButtonClicks) {
    // Each button of the scene and the way a player reaches the screen it is on.
    enum class Screen { Hud, Pause, SaveMe, GameOver };
    const std::map<std::string, Screen> buttons = {
        {"GamePause", Screen::Hud},          {"GameResume", Screen::Pause},
        {"RestartGame", Screen::Pause},      {"BackToMainMenu", Screen::Pause},
        {"SaveMe_Video", Screen::SaveMe},    {"CancelBtn", Screen::SaveMe},
        {"DoubleCoins_Video", Screen::GameOver}, {"RestartButtonClicked", Screen::GameOver},
        {"MainMenuButtonClicked", Screen::GameOver},
    };
    LoadRun();
    std::vector<std::string> names;
    for (const eng::Button* b : eng::GameObject::FindObjectsOfType<eng::Button>(true))
        names.push_back(b->gameObject().name);
    std::vector<std::string> known;
    for (const auto& [name, screen] : buttons) known.push_back(name);
    ASSERT_THAT(names, ::testing::UnorderedElementsAreArray(known));

    for (const auto& [name, screen] : buttons) {
        if (screen == Screen::GameOver) {
            ReachGameOver();
        } else {
            LoadRun();
            Tap();
            Advance(0.5);
            if (screen == Screen::Pause) PauseScreenScript::instance->GamePause();
            if (screen == Screen::SaveMe) GameManager::instance->GameIsOver();
        }
        std::ostringstream out, err;
        AdsFake ads;
        ScriptInterpreter interpreter(1.0 / 60.0, out, err, ads);
        ASSERT_EQ(interpreter.RunText("dump\nclick " + name + "\ndump\n"), 0) << name << ": " << err.str();
        std::istringstream lines(out.str());
        std::string before, after;
        std::getline(lines, before);
        std::getline(lines, after);
        const auto sounds = nlohmann::json::parse(after)["sounds"];
        EXPECT_THAT(sounds, ::testing::Contains("sfx_click")) << name << ": " << sounds.dump();
    }
}

TEST_F(GamePlaySceneTest, TheFirstTouchStartsTheRunEvenInTheScenesFirstFrame) {
    // A session's first tap lands in the frame the scene is built; no screen of the scene may be
    // up there to take it before the start steps close them.
    for (eng::Vec2 at : {eng::Vec2{360, 640}, eng::Vec2{360, 600}, eng::Vec2{600, 1130}}) {
        eng::SceneManager::LoadSceneNow("Game Play");
        eng::Input::QueuePointerDown(at);
        eng::Input::QueuePointerUp(at);
        Frames(2);
        EXPECT_TRUE(Playing()) << at.x << "," << at.y;
    }
}

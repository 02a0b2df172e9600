// The "Game Play" scene as built: every one of its buttons, clicked through the session script,
// plays the click sound.
#include "app/AdsFake.h"
#include "app/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "tests/game/GameFixture.h"

#include <gmock/gmock.h>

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
    LoadRun();
    std::vector<std::string> names;
    for (const eng::Button* b : eng::GameObject::FindObjectsOfType<eng::Button>(true))
        names.push_back(b->gameObject().name);
    ASSERT_THAT(names, ::testing::IsSupersetOf({"RestartButton", "MainMenuButton", "Coin2xButton"}));

    for (const std::string& name : names) {
        ReachGameOver();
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

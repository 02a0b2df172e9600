// The "Game Play" scene as built: every one of its buttons, clicked through the session script on
// the screen a player finds it on, plays the click sound.
#include "app/AdsFake.h"
#include "app/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Localization.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Render.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/ui/GamePlayLocaltext.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/PauseScreenScript.h"
#include "tests/game/GameFixture.h"
#include "content/models/RunnerModel.h"
#include "game/profile/ChosenDress.h"
#include "game/profile/PrefsEncoding.h"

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

// The scene reads the profile in its start steps, not while it is built: a dress chosen in the menu
// is worn by a run loaded straight from a script.
TEST_F(GamePlaySceneTest, TheRunnerWearsTheDressHerProfileKeepsAsHerChoice) {
    std::vector<bool> owned(kDressCount, false);
    owned[2] = true;
    PrefsEncoding::SetBoolArray("OwnedDresses", owned);
    eng::Prefs::SetInt(ChosenDress::Key(0), 2);
    ApplyDress(0, 0); // whatever an earlier scene put on
    eng::SceneManager::LoadSceneNow("Game Play");
    Frames(1);
    const dress_materials materials = CharacterDressMaterials(0);
    const dresses chosen = DressTextures(2);
    ASSERT_FALSE(materials.materials.empty());
    EXPECT_TRUE(chosen.dress[0].ShownOn(*materials.materials[0])) << "the top is not the chosen dress's";
    EXPECT_TRUE(chosen.dress[1].ShownOn(*materials.materials[1])) << "the skirt is not the chosen dress's";
}

TEST_F(GamePlaySceneTest, TheTenPublishedLabelsShowTheStoredLanguageFromTheFirstFrameAndAfterTheDelayedRewrite) {
    eng::Prefs::SetString("CurrentLang", "Arabic");
    LoadRun();
    ASSERT_TRUE(GamePlayLocaltext::Instance);
    const GamePlayLocaltext& texts = *GamePlayLocaltext::Instance;
    const std::pair<const eng::Ref<eng::Text>*, const char*> rows[] = {
        {&texts.saveMeHeadingText, "SAVE ME"}, {&texts.saveMeText, "Save Me?"},    {&texts.YesText, "YES"},
        {&texts.NoText, "NO"},                 {&texts.finalScoreText, "SCORE"},   {&texts.finalGemsText, "GEMS"},
        {&texts.finalCoinsText, "COINS"},      {&texts.finalDistanceText, "DISTANCE"},
        {&texts.gameOverText, "GAME OVER"},    {&texts.pauseMenuText, "PAUSE MENU"}};
    const auto expectArabic = [&](const char* when) {
        for (const auto& [field, phrase] : rows) {
            ASSERT_TRUE(*field) << phrase << ": not published";
            EXPECT_EQ((*field)->text, eng::Localization::Get(phrase, "Arabic")) << phrase << " " << when;
        }
    };
    // The pause menu is the one a player can open before the rewrite (the others show their phrase
    // themselves whenever they are switched on).
    eng::Input::QueueKeyDown(eng::Key::Up);
    Frames(2);
    eng::Input::QueueKeyDown(eng::Key::Pause);
    Frames(1);
    ASSERT_TRUE(texts.pauseMenuText->gameObject().activeInHierarchy());
    EXPECT_EQ(texts.pauseMenuText->text, eng::Localization::Get("PAUSE MENU", "Arabic"));
    eng::Input::QueueKeyDown(eng::Key::Pause);
    Frames(1);
    const auto* script = eng::GameObject::FindObjectOfType<LocalizationScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->saveMeHeadingText) << "GetGamePlayText ran at the scene's start";
    Advance(2.1);
    expectArabic("after GamePlayTexts");
}

// At the top of a jump the runner must not stand between the camera and her own lane: from a little
// past where she lands to where the fog begins, the lane's ground shows above her head on screen
// (the world's bend included, which lowers the far track).
TEST_F(GamePlaySceneTest, AtTheTopOfAJumpTheLaneAheadShowsAboveTheRunnersHead) {
    LoadRun();
    Tap();
    Advance(0.5);
    eng::Input::QueueKeyDown(eng::Key::Up);
    Frames(1);
    const eng::Transform& runner = PlayerScript::instance->transform();
    float top = runner.position().y;
    for (int i = 0; i < 60; ++i) { // up to the apex: the frame the runner stops rising
        Frames(1);
        if (runner.position().y <= top) break;
        top = runner.position().y;
    }
    ASSERT_GT(top, 5.0f) << "the runner did not jump";
    const eng::Camera& camera = *eng::Camera::main();
    const eng::Transform& cam = camera.transform();
    const eng::Vec4 bend = GameManager::instance->platformCurveAmount;
    // Where a world point lands on screen, as tangents of the view (right, up), bent as the shader bends it.
    const auto screen = [&](eng::Vec3 world) {
        eng::Vec3 v = cam.InverseTransformPoint(world);
        const float d = std::max(v.z, 0.0f);
        v.x += bend.x * d * d * 0.1f;
        v.y += bend.y * d * d * 0.1f;
        return eng::Vec2(v.x / v.z, v.y / v.z);
    };
    const eng::Vec3 at = runner.position();
    const eng::CharacterController& body = *PlayerScript::instance->controller;
    const float head = at.y + body.center.y + body.height * 0.5f + 0.5f; // the hair over the capsule
    const float headOnScreen = std::max(screen({at.x - body.radius, head, at.z}).y, screen({at.x + body.radius, head, at.z}).y);
    constexpr float kFirstAhead = 45.0f, kFogStart = 115.0f;
    for (float ahead = kFirstAhead; ahead <= kFogStart; ahead += 5.0f) {
        const eng::Vec2 ground = screen({at.x, 0.0f, at.z + ahead});
        EXPECT_GT(ground.y, headOnScreen) << "the lane " << ahead << " ahead is hidden behind the runner at the apex ("
                                          << top << " up)";
    }
}

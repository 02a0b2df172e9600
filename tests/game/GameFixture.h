// Fixture for game tests: a fresh engine and game statics, a memory profile, and the real
// "Game Play" scene loaded through the same entry points the headless runner uses.
#pragma once
#include "content/scenes/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "game/core/GameStatics.h"
#include "game/core/MyGame.h"
#include "tests/EngineFixture.h"

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetGameStatics();
        eng::Audio::UseBackend(nullptr); // a fresh recording backend
        RegisterScenes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetGameStatics();
    }
    static void LoadRun() {
        eng::SceneManager::LoadSceneNow("Game Play");
        Frames(1);
    }
    /// A tap at the canvas centre: the first touch starts the run.
    static void Tap() {
        eng::Input::QueuePointerDown({360, 640});
        eng::Input::QueuePointerUp({360, 640});
        Frames(2);
    }
    static void Swipe(eng::Vec2 from, eng::Vec2 to) {
        eng::Input::QueuePointerDown(from);
        Frames(1);
        eng::Input::QueuePointerUp(to);
        Frames(1);
    }
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& e : eng::Audio::Recorder()->events)
            n += (e.kind == eng::AudioEventKind::Play || e.kind == eng::AudioEventKind::PlayOneShot) && e.clip == clip;
        return n;
    }
    static bool Playing() { return MyGame::gameState == MyGame::GameState::Playing; }
};

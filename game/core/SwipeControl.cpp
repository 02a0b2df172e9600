#include "game/core/SwipeControl.h"

#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/MyGame.h"
#include "game/core/PlayerAnimationController.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"

using GS = MyGame::GameState;

namespace {
bool RunnerPlays(const char* clip) {
    auto* pac = PlayerAnimationController::instance.Get();
    auto* anim = pac ? pac->_animation.Get() : nullptr;
    return anim && anim->IsPlaying(clip);
}
} // namespace

void SwipeControl::Start() {
    // Only the run this scene's director set up counts: a reload of the scene still sees the state
    // the earlier scene left, and starting that would hide the hint of a run that then waits.
    const GameManager& gm = *GameManager::instance;
    if (MyGame::gameState == GS::Start && gm.runSetUp()) GameManager::instance->StartGame();
}

void SwipeControl::Update() {
    // Frozen under the pause menu or the save-me panel, a stroke on the screen is no command: kept,
    // it would steer the runner the moment time runs again.
    if (eng::Time::timeScale() == 0.0f) return;
    if (eng::Input::GetMouseButtonDown()) OnMouseDown1();
    else if (eng::Input::GetMouseButtonUp()) OnMouseUp1();
}

void SwipeControl::OnMouseDown1() {
    if (MyGame::gameState == GS::Start) GameManager::instance->StartGame();
    if (MyGame::gameState != GS::Playing || RunnerPlays("Roll") || RunnerPlays("Jump")) return;
    if (!PlayerPowerManager::instance->isJetpackEnabled) PlayerAnimationController::instance->_animation->Play("run_new");
    touchStartingTime = eng::Time::time();
    touchStartingPos = eng::Input::mousePosition();
}

void SwipeControl::OnMouseUp1() {
    if (MyGame::gameState != GS::Playing) return;
    touchEndingPos = eng::Input::mousePosition();
    touchEndingTime = eng::Time::time();
    if (auto d = Classify(touchStartingPos, touchEndingPos)) Swiped(*d);
}

std::optional<SwipeDirection> SwipeControl::Classify(eng::Vec2 start, eng::Vec2 end) {
    const eng::Vec2 v = end - start;
    if (glm::length(v) < kTapRadius) return std::nullopt;
    const float a = eng::Angle(v, eng::Vec2(-1.0f, 0.0f));
    if (end.y > start.y) {
        if (a < 45.0f) return SwipeDirection::Left;
        if (a < 135.0f) return SwipeDirection::Up;
        return SwipeDirection::Right;
    }
    if (a < 45.0f) return SwipeDirection::Left;
    if (a >= 135.0f) return SwipeDirection::Right;
    if (a >= 67.5f) return SwipeDirection::Down;
    // Downward strokes between the down-left diagonal and 67.5 degrees count as nothing.
    eng::Log::Errorf("{}", a);
    return std::nullopt;
}

void SwipeControl::Swiped(SwipeDirection direction) {
    PlayerScript& runner = *PlayerScript::instance;
    switch (direction) {
    case SwipeDirection::Up:
        if (!RunnerPlays("Jump")) runner.UpSwiped();
        break;
    case SwipeDirection::Left: runner.LeftSwiped(); break;
    case SwipeDirection::Right: runner.RightSwiped(); break;
    case SwipeDirection::Down:
        if (!RunnerPlays("Roll")) runner.DownSwiped();
        break;
    }
}

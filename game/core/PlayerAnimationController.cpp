#include "game/core/PlayerAnimationController.h"

#include "game/core/MyGame.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"

PlayerAnimationController::PlayerAnimationController() {
    Expose(kPlayRunAnimation, &PlayerAnimationController::PlayRunAnimation);
    Expose(kOnMagnetDisable, &PlayerAnimationController::OnMagnetDisable);
}

void PlayerAnimationController::Awake() {
    instance = this;
    _animation = GetComponent<eng::Animation>();
}

void PlayerAnimationController::PlayRunAnimation() {
    PlayerScript::instance->isRolling = false;
    if (MyGame::gameState != MyGame::GameState::Playing) return;
    const PlayerPowerManager& power = *PlayerPowerManager::instance;
    if (power.isMagnetEnabled) _animation->Play("magnet_run_new");
    else if (power.isJetpackEnabled) return; // the flight clip stays
    else _animation->Play("run_new");
}

void PlayerAnimationController::OnMagnetDisable() {
    if (MyGame::gameState != MyGame::GameState::Playing) return;
    if (_animation->IsPlaying("flying_new")) return;
    _animation->Play("run_new");
}

#include "game/core/PlayerAnimationController.h"

#include "game/core/MyGame.h"
#include "game/core/PowerFlags.h"

PlayerAnimationController::PlayerAnimationController() {
    Expose(kPlayRunAnimation, &PlayerAnimationController::PlayRunAnimation);
    Expose(kOnMagnetDisable, &PlayerAnimationController::OnMagnetDisable);
}

void PlayerAnimationController::Awake() {
    instance = this;
    _animation = GetComponent<eng::Animation>();
    RunEvents::Listen(*this, *this);
}

void PlayerAnimationController::OnRunEvent(const RunEvent& event) {
    if (event.kind != RunEvent::Kind::Ended) return;
    if (auto* anim = _animation.Get()) anim->Play("die_new");
}

void PlayerAnimationController::PlayRunAnimation() {
    if (onBackToRunning) onBackToRunning();
    if (MyGame::gameState != MyGame::GameState::Playing) return;
    const PowerFlags* power = PowerFlags::Current();
    if (power && power->isMagnetEnabled) _animation->Play("magnet_run_new");
    else if (power && power->isJetpackEnabled) return; // the flight clip stays
    else _animation->Play("run_new");
}

void PlayerAnimationController::OnMagnetDisable() {
    if (MyGame::gameState != MyGame::GameState::Playing) return;
    // PlayerPowerManager calls this while isMagnetEnabled is still true, so going through
    // PlayRunAnimation would pick the magnet clip again.
    if (_animation->IsPlaying("flying_new")) return;
    _animation->Play("run_new");
}

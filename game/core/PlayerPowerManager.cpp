#include "game/core/PlayerPowerManager.h"

#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerAnimationController.h"
#include "game/core/PlayerScript.h"
#include "game/core/RunEvents.h"
#include "game/core/RunState.h"
#include "game/track/PowerUpGenerator.h"
#include "game/track/UpperCoinsScript.h"

namespace {
// A flight's end lets the run clip come back once the runner has had a moment to fall.
constexpr float kRunClipAfterLanding = 0.5f;

PlayerScript& Runner() { return *PlayerScript::instance; }
const GameManager& Tuning() { return *GameManager::instance; }

void Show(const eng::Ref<eng::GameObject>& g, bool on) {
    if (auto* o = g.Get()) o->SetActive(on);
}

eng::Animation* ModelAnimation() {
    if (auto* fbx = Runner().playerFBX.Get()) return fbx->GetComponent<eng::Animation>();
    return nullptr;
}

void PlayOnModel(const char* clip) {
    if (auto* a = ModelAnimation()) a->Play(clip);
}

RunState::Bar* BarOf(PowerBar which) {
    RunState* run = RunState::instance.Get();
    return run ? &run->bar(which) : nullptr;
}

// A bar full and up as its power starts.
void StartBar(PowerBar which) {
    if (RunState::Bar* bar = BarOf(which)) *bar = {1.0f, true};
}

// One frame of a bar: up and less by `step`, or, once at or below a hundredth, put away; the magnet's
// and the flight's running out also end the runner's power-up pose.
void DrainBar(PowerBar which, float step) {
    RunState::Bar* bar = BarOf(which);
    if (!bar) return;
    if (bar->share <= 0.01f) {
        if (which != PowerBar::DoubleCoins) Runner().inPowerup = false;
        bar->shown = false;
        return;
    }
    bar->shown = true;
    bar->share -= step;
}

// A bar runs out on the first frame that finds it at or below a hundredth. A power that ends
// early, or before its bar had a frame to drain (a duration of 0), would leave it standing: run it
// out and put it away now.
void PutBarAway(PowerBar which) {
    if (RunState::Bar* bar = BarOf(which)) bar->share = 0.0f;
    DrainBar(which, 0.0f);
}

void Tell(RunEvent::Kind onOrOff, RunPower power) { RunEvents::Raise(RunEvent::Power(onOrOff, power)); }

float BarStep(float duration) {
    // A power bought for 0 seconds is over at once; its bar must not wait for a division by zero.
    return duration > 0.0f ? eng::Time::deltaTime() / duration : 1.0f;
}
} // namespace

PlayerPowerManager::PlayerPowerManager() {
    Expose(kDisableMagnet, &PlayerPowerManager::DisableMagnet);
    Expose(kDisableJetPack, &PlayerPowerManager::DisableJetPack);
    Expose(kDisableBoomStick, &PlayerPowerManager::DisableBoomStick);
    Expose(kDisableUnicron, &PlayerPowerManager::DisableUnicron);
    Expose(kDisable_Multiplier, &PlayerPowerManager::Disable_Multiplier);
    Expose(kresetRunAnim, &PlayerPowerManager::resetRunAnim);
}

void PlayerPowerManager::Update() {
    const GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    // The ride shares the flight bar and lasts as long as a flight, so it drains it the same way.
    if (isJetpackEnabled || unicornOn_) ShowButterflyPowerBar(gm->JetPackPowerDuration);
    if (isMagnetEnabled) ShowMagnetPowerBar(gm->MagnetpowerDuration);
    if (isScoreMultiplierEnabled) Show2XPowerBar(gm->MultiplierDuration);
}

void PlayerPowerManager::ShowMagnetPowerBar(float duration) { DrainBar(PowerBar::Magnet, BarStep(duration)); }
void PlayerPowerManager::Show2XPowerBar(float duration) { DrainBar(PowerBar::DoubleCoins, BarStep(duration)); }
void PlayerPowerManager::ShowButterflyPowerBar(float duration) { DrainBar(PowerBar::Flight, BarStep(duration)); }

void PlayerPowerManager::ClearPowerOnScreen() {
    if (auto* gen = PowerUpGenerator::instance.Get()) gen->isPowerOnScreen = false;
}

void PlayerPowerManager::ShowBodies(bool on) {
    PlayerScript& p = Runner();
    Show(p.playerBody1, on);
    Show(p.playerBody2, on);
    Show(p.playerBody3, on);
}

// --- Magnet ---

void PlayerPowerManager::EnableMagnet() {
    PlayOnModel("magnet_run_new");
    Show(Runner().magnetObject, true);
    isMagnetEnabled = true;
    StartBar(PowerBar::Magnet);
    CancelInvoke(kDisableMagnet);
    Invoke(kDisableMagnet, Tuning().MagnetpowerDuration);
    Tell(RunEvent::Kind::PowerOn, RunPower::Magnet);
}

void PlayerPowerManager::DisableMagnet() {
    CancelInvoke(kDisableMagnet);
    ClearPowerOnScreen();
    Show(Runner().magnetObject, false);
    if (auto* pac = PlayerAnimationController::instance.Get()) pac->OnMagnetDisable();
    const bool wasOn = isMagnetEnabled;
    isMagnetEnabled = false;
    PutBarAway(PowerBar::Magnet);
    if (wasOn) Tell(RunEvent::Kind::PowerOff, RunPower::Magnet);
}

// --- Flights ---

void PlayerPowerManager::StartFlight(eng::CallName<> endName) {
    PlayerScript& p = Runner();
    p.hasJumpedFromGround = true;
    PlayOnModel("flying_new");
    p.speedBoostDueToJetPack = Tuning().speedBoostDueToJetPack;
    p.isJetPackActive = 1;
    StartBar(PowerBar::Flight);
    isJetpackEnabled = true;
    CancelInvoke(endName);
    if (auto* pac = PlayerAnimationController::instance.Get()) pac->CancelInvoke(PlayerAnimationController::kPlayRunAnimation);
    Invoke(endName, Tuning().JetPackPowerDuration);
    // A second flight lays a second trail beside any still being laid.
    if (auto* trail = UpperCoinsScript::instance.Get()) StartCoroutine(trail->CreateJetpackCoins());
}

void PlayerPowerManager::EnableJetPack() {
    Show(Runner().jetPackObject, true);
    jetPackOn_ = true;
    StartFlight(kDisableJetPack);
    Tell(RunEvent::Kind::PowerOn, RunPower::Wings);
}

void PlayerPowerManager::EnableBoomStick() {
    Show(Runner().boomStickObject, true);
    boomStickOn_ = true;
    StartFlight(kDisableBoomStick);
    Tell(RunEvent::Kind::PowerOn, RunPower::BoomStick);
}

void PlayerPowerManager::DisableJetPack() {
    CancelInvoke(kDisableJetPack);
    const bool wasOn = jetPackOn_;
    jetPackOn_ = false;
    Show(Runner().jetPackObject, false);
    ClearPowerOnScreen();
    if (!boomStickOn_) Land(); // else the boom stick carries the runner on
    if (wasOn) Tell(RunEvent::Kind::PowerOff, RunPower::Wings);
}

void PlayerPowerManager::DisableBoomStick() {
    CancelInvoke(kDisableBoomStick);
    const bool wasOn = boomStickOn_;
    boomStickOn_ = false;
    Show(Runner().boomStickObject, false);
    ClearPowerOnScreen();
    if (!jetPackOn_) { // else the wings carry the runner on
        Land();
        if (!unicornOn_) ShowBodies(true);
    }
    if (wasOn) Tell(RunEvent::Kind::PowerOff, RunPower::BoomStick);
}

void PlayerPowerManager::Land() {
    PlayerScript& p = Runner();
    PlayOnModel("jump_new");
    p.speedBoostDueToJetPack = unicornOn_ ? Tuning().speedBoostDueToJetPack : 1.0f;
    isJetPackJustTurnedOff = true;
    isJetpackEnabled = false;
    p.isJetPackActive = 0;
    if (auto* pac = PlayerAnimationController::instance.Get()) pac->Invoke(PlayerAnimationController::kPlayRunAnimation, kRunClipAfterLanding);
    if (!unicornOn_) PutBarAway(PowerBar::Flight);
}

// --- Unicorn ---

void PlayerPowerManager::EnableUnicorn() {
    PlayerScript& p = Runner();
    if (auto* pac = PlayerAnimationController::instance.Get()) pac->CancelInvoke(PlayerAnimationController::kPlayRunAnimation);
    // The rider sits still on the galloping unicorn.
    if (auto* a = ModelAnimation()) a->SetEnabled(false);
    p.speedBoostDueToJetPack = Tuning().speedBoostDueToJetPack;
    Show(p.unicorn, true);
    ShowBodies(false);
    unicornOn_ = true;
    StartBar(PowerBar::Flight);
    CancelInvoke(kDisableUnicron);
    Invoke(kDisableUnicron, Tuning().JetPackPowerDuration);
    Tell(RunEvent::Kind::PowerOn, RunPower::Unicorn);
}

void PlayerPowerManager::DisableUnicron() {
    CancelInvoke(kDisableUnicron);
    // The boom stick ends any ride before it starts, ridden or not: without one there is nothing
    // to end, and the runner's flags stay as the run has them.
    if (!unicornOn_) return;
    unicornOn_ = false;
    PlayerScript& p = Runner();
    p.inCart = false;
    if (auto* a = ModelAnimation()) a->SetEnabled(true);
    Show(p.unicorn, false);
    ShowBodies(true);
    ClearPowerOnScreen();
    if (isJetpackEnabled) PlayOnModel("flying_new"); // off the unicorn, still in the air
    else Land();
    Tell(RunEvent::Kind::PowerOff, RunPower::Unicorn);
}

// --- Multiplier ---

void PlayerPowerManager::Enable_Multiplier() {
    isScoreMultiplierEnabled = true;
    StartBar(PowerBar::DoubleCoins);
    CancelInvoke(kDisable_Multiplier);
    Invoke(kDisable_Multiplier, Tuning().MultiplierDuration);
    Tell(RunEvent::Kind::PowerOn, RunPower::Multiplier);
}

void PlayerPowerManager::Disable_Multiplier() {
    CancelInvoke(kDisable_Multiplier);
    const bool wasOn = isScoreMultiplierEnabled;
    isScoreMultiplierEnabled = false;
    PutBarAway(PowerBar::DoubleCoins);
    if (wasOn) Tell(RunEvent::Kind::PowerOff, RunPower::Multiplier);
}

// --- Letters and clips ---

void PlayerPowerManager::OnAlphabetPick(int index) { RunEvents::Raise(RunEvent::Picked(PickUpKind::Letter, index)); }

void PlayerPowerManager::resetRunAnim() { PlayerAnimationController::instance->PlayRunAnimation(); }

#include "game/core/PlayerPowerManager.h"

#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerAnimationController.h"
#include "game/core/PlayerScript.h"
#include "game/profile/DataManager.h"
#include "game/track/PowerUpGenerator.h"
#include "game/track/UpperCoinsScript.h"
#include "game/ui/GamePlayGUI.h"
#include "game/profile/_DailyChallengeManager.h"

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

void FillBar(eng::Ref<eng::Image> GamePlayGUI::*bar, float amount) {
    if (auto* gui = GamePlayGUI::instance.Get())
        if (auto* image = (gui->*bar).Get()) image->fillAmount = amount;
}

// The HUD hides a bar and clears the runner's power-up flag on the first call that finds it run
// out. A power that ends early, or before its bar had a frame to drain (a duration of 0), would
// leave it standing: run it out and make that call now.
void PutBarAway(eng::Ref<eng::Image> GamePlayGUI::*bar, void (GamePlayGUI::*drain)(float)) {
    FillBar(bar, 0.0f);
    if (auto* gui = GamePlayGUI::instance.Get()) (gui->*drain)(0.0f);
}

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
    GamePlayGUI* gui = GamePlayGUI::instance.Get();
    if (!gm || !gui) return;
    // The ride shares the flight bar and lasts as long as a flight, so it drains it the same way.
    if (isJetpackEnabled || unicornOn_) ShowButterflyPowerBar(gm->JetPackPowerDuration);
    if (isMagnetEnabled) ShowMagnetPowerBar(gm->MagnetpowerDuration);
    if (isScoreMultiplierEnabled) Show2XPowerBar(gm->MultiplierDuration);
    gui->Show2xPower(isScoreMultiplierEnabled);
}

void PlayerPowerManager::ShowMagnetPowerBar(float duration) {
    if (auto* gui = GamePlayGUI::instance.Get()) gui->ShowMagnetPowerUpBar(BarStep(duration));
}
void PlayerPowerManager::Show2XPowerBar(float duration) {
    if (auto* gui = GamePlayGUI::instance.Get()) gui->Show2XPowerUpBar(BarStep(duration));
}
void PlayerPowerManager::ShowButterflyPowerBar(float duration) {
    if (auto* gui = GamePlayGUI::instance.Get()) gui->ShowButterflyPowerUpBar(BarStep(duration));
}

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
    CancelInvoke(kDisableMagnet);
    Invoke(kDisableMagnet, Tuning().MagnetpowerDuration);
}

void PlayerPowerManager::DisableMagnet() {
    CancelInvoke(kDisableMagnet);
    ClearPowerOnScreen();
    Show(Runner().magnetObject, false);
    if (auto* pac = PlayerAnimationController::instance.Get()) pac->OnMagnetDisable();
    isMagnetEnabled = false;
    PutBarAway(&GamePlayGUI::FillBarMagnet, &GamePlayGUI::ShowMagnetPowerUpBar);
}

// --- Flights ---

void PlayerPowerManager::StartFlight(eng::CallName<> endName) {
    PlayerScript& p = Runner();
    p.hasJumpedFromGround = true;
    PlayOnModel("flying_new");
    p.speedBoostDueToJetPack = Tuning().speedBoostDueToJetPack;
    p.isJetPackActive = 1;
    FillBar(&GamePlayGUI::FillBarButterfly, 1.0f);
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
}

void PlayerPowerManager::EnableBoomStick() {
    Show(Runner().boomStickObject, true);
    boomStickOn_ = true;
    StartFlight(kDisableBoomStick);
}

void PlayerPowerManager::DisableJetPack() {
    CancelInvoke(kDisableJetPack);
    jetPackOn_ = false;
    Show(Runner().jetPackObject, false);
    ClearPowerOnScreen();
    if (boomStickOn_) return; // the boom stick carries the runner on
    Land();
}

void PlayerPowerManager::DisableBoomStick() {
    CancelInvoke(kDisableBoomStick);
    boomStickOn_ = false;
    Show(Runner().boomStickObject, false);
    ClearPowerOnScreen();
    if (jetPackOn_) return; // the wings carry the runner on
    Land();
    if (!unicornOn_) ShowBodies(true);
}

void PlayerPowerManager::Land() {
    PlayerScript& p = Runner();
    PlayOnModel("jump_new");
    p.speedBoostDueToJetPack = unicornOn_ ? Tuning().speedBoostDueToJetPack : 1.0f;
    isJetPackJustTurnedOff = true;
    isJetpackEnabled = false;
    p.isJetPackActive = 0;
    if (auto* pac = PlayerAnimationController::instance.Get()) pac->Invoke(PlayerAnimationController::kPlayRunAnimation, kRunClipAfterLanding);
    if (!unicornOn_) PutBarAway(&GamePlayGUI::FillBarButterfly, &GamePlayGUI::ShowButterflyPowerUpBar);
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
    CancelInvoke(kDisableUnicron);
    Invoke(kDisableUnicron, Tuning().JetPackPowerDuration);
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
    if (isJetpackEnabled) {
        PlayOnModel("flying_new"); // off the unicorn, still in the air
        return;
    }
    Land();
}

// --- Multiplier ---

void PlayerPowerManager::Enable_Multiplier() {
    isScoreMultiplierEnabled = true;
    CancelInvoke(kDisable_Multiplier);
    Invoke(kDisable_Multiplier, Tuning().MultiplierDuration);
}

void PlayerPowerManager::Disable_Multiplier() {
    CancelInvoke(kDisable_Multiplier);
    isScoreMultiplierEnabled = false;
    PutBarAway(&GamePlayGUI::FillBar2X, &GamePlayGUI::Show2XPowerUpBar);
}

// --- Letters and clips ---

void PlayerPowerManager::OnAlphabetPick(int index) {
    if (_DailyChallengeManager* challenge = _DailyChallengeManager::Instance.Get()) challenge->UpdateIndexValue(index);
    else eng::Log::Warningf("letter {} picked with no daily word in the scene; not recorded", index);
}

void PlayerPowerManager::resetRunAnim() { PlayerAnimationController::instance->PlayRunAnimation(); }

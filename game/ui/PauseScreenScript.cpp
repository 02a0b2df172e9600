/*
 * Freezes and unfreezes a run by switching the HUD, the pause menu and the global time scale
 * together. There is no separate paused flag: the menu's own active state is the answer, so the
 * keys, the button and the focus handler all judge by what is on screen. Every request passes
 * CanPause before GamePause, while resuming by key needs only the menu to be up.
 */
#include "game/ui/PauseScreenScript.h"

#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "game/ads/AdsUtility.h"
#include "game/core/GameManager.h"
#include "game/core/MyGame.h"
#include "game/ui/BannerCalls.h"

using eng::Input;
using eng::Key;

namespace {
// The index AdsUtility is told for the pause interstitial.
constexpr int kPauseAd = 3;

void Show(const eng::Ref<eng::GameObject>& g, bool on) {
    if (auto* o = g.Get()) o->SetActive(on);
}
} // namespace

void PauseScreenScript::Start() {
    instance = this;
    // RestartGame loads the scene while time still stands at 0, so the new run has to set the
    // scale itself.
    eng::Time::SetTimeScale(1.0f);
    Show(Hud, true);
    Show(PauseMenu, false);
}

bool PauseScreenScript::paused() const {
    const auto* menu = PauseMenu.Get();
    return menu && menu->activeSelf();
}

bool PauseScreenScript::CanPause() const {
    if (MyGame::gameState != MyGame::GameState::Playing || paused()) return false;
    const GameManager* gm = GameManager::instance.Get();
    const eng::GameObject* saveMe = gm ? gm->rewadedVideoPanel.Get() : nullptr;
    return !(saveMe && saveMe->activeInHierarchy());
}

void PauseScreenScript::RequestPause() {
    if (CanPause()) GamePause();
}

void PauseScreenScript::Update() {
    const bool pauseKey = Input::GetKeyDown(Key::Pause), backKey = Input::GetKeyDown(Key::Back);
    // Tested once per frame, so one key press makes one change and cannot resume and pause again
    // at once.
    if (paused()) {
        if (pauseKey || backKey) GameResume();
    } else if (pauseKey || backKey) {
        RequestPause();
    }
    if (auto* b = pauseButton.Get()) {
        const bool want = CanPause();
        // Written only when the wanted state differs from the current one.
        if (b->activeSelf() != want) b->SetActive(want);
    }
}

void PauseScreenScript::OnApplicationFocus(bool focused) {
    if (!focused) RequestPause();
}

void PauseScreenScript::GamePause() {
    Show(Hud, false);
    Show(PauseMenu, true);
    eng::Time::SetTimeScale(0.0f);
    // Last: the menu is up and the run frozen before any advertisement may appear.
    AdsUtility::showAd(kPauseAd);
}

void PauseScreenScript::GameResume() {
    banner::Show("Pause menu");
    Show(Hud, true);
    Show(PauseMenu, false);
    eng::Time::SetTimeScale(1.0f);
}

void PauseScreenScript::BackToMainMenu() {
    banner::Hide("Pause menu");
    eng::SceneManager::LoadScene("Main Menu");
}

void PauseScreenScript::RestartGame() {
    banner::Hide("Pause menu");
    eng::SceneManager::LoadScene("Game Play");
}

#include "game/ui/btns_manager_gp.h"

#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/MyGame.h"
#include "game/core/PlayerScript.h"
#include "game/profile/DataManager.h"
#include "game/ui/BannerCalls.h"
#include "game/ui/GamePlayGUI.h"
#include "game/ui/SaveMeScript.h"

namespace {
constexpr int32_t kFreeCoins = 200;

void Hide(const eng::Ref<eng::GameObject>& g) {
    if (auto* o = g.Get()) o->SetActive(false);
}
} // namespace

void btns_manager_gp::ShowRewardedVideoBtn() { GameManager::CURRMODE = GameManager::CONTINIOUS; }

void btns_manager_gp::RewardedVideoComplete() {
    const int32_t mode = GameManager::CURRMODE;
    if (mode == GameManager::CONTINIOUS) {
        // A revive is for a run frozen under the panel; a running one is not moved ahead.
        const auto* panel = saveMePanel.Get();
        if (!panel || !panel->activeInHierarchy()) return;
        banner::Hide("Save me");
        if (auto* s = SaveMeScript::Instance.Get())
            if (auto* hud = s->HudPanel.Get()) hud->SetActive(true);
        eng::Time::SetTimeScale(1.0f);
        Hide(saveMePanel);
        if (auto* runner = eng::GameObject::FindObjectOfType<PlayerScript>()) runner->positionChange();
    } else if (mode == GameManager::COINS2X) {
        if (auto* gui = GamePlayGUI::instance.Get()) gui->RewardedVideoComplete();
    } else if (mode == GameManager::FREECOINS) {
        if (DataManager* data = DataManager::data.Get()) data->AddCoins(kFreeCoins);
    }
}

void btns_manager_gp::CancelBtn() {
    Hide(saveMePanel);
    // Set outside the GameManager check, so a decline restores normal speed even when no manager
    // exists.
    eng::Time::SetTimeScale(1.0f);
    if (auto* gm = GameManager::instance.Get()) {
        Hide(gm->rewadedVideoPanel);
        // A run ends once: a second decline would count and credit it twice.
        if (MyGame::gameState != MyGame::GameState::GameOver) gm->Over();
    }
}

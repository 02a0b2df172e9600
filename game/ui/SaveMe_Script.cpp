/*
 * Turns a rewarded video into a continued run: the button asks the provider for the video, Update
 * polls the provider's flag, and a raised flag leads to RewardedVideoComplete.
 */
#include "game/ui/SaveMe_Script.h"

#include "engine/time/Time.h"
#include "game/ads/AdsProvider.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/ui/BannerCalls.h"
#include "game/ui/SaveMeScript.h"

namespace {
constexpr int kReviveReward = 0; // the rewarded-video index of the revive
} // namespace

void SaveMe_Script::SaveMe_Video() {
    if (auto* ads = AdsProvider::instance.Get()) ads->showVideoAd(kReviveReward);
}

void SaveMe_Script::Update() {
    auto* ads = AdsProvider::instance.Get();
    // The exchange reads and clears the flag in one step, so one raised flag gives one revive and
    // is not acted on again next frame.
    if (!ads || !ads->SaveMeScriptBool.exchange(false)) return;
    RewardedVideoComplete();
}

void SaveMe_Script::RewardedVideoComplete() {
    banner::Hide("Save me");
    if (auto* s = SaveMeScript::Instance.Get())
        if (auto* hud = s->HudPanel.Get()) hud->SetActive(true);
    eng::Time::SetTimeScale(1.0f);
    if (auto* gm = GameManager::instance.Get())
        if (auto* panel = gm->rewadedVideoPanel.Get()) panel->SetActive(false);
    if (auto* runner = eng::GameObject::FindObjectOfType<PlayerScript>()) runner->positionChange();
    gameObject().SetActive(false);
}

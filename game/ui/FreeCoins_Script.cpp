#include "game/ui/FreeCoins_Script.h"

#include "game/ads/AdsProvider.h"
#include "game/profile/DataManager.h"

void FreeCoins_Script::FreeCoins_Video() {
    if (auto* ads = AdsProvider::instance.Get()) ads->showVideoAd(1);
}

void FreeCoins_Script::Update() {
    AdsProvider* ads = AdsProvider::instance.Get();
    // exchange reads and clears the flag in one step, so one raised flag pays once.
    if (!ads || !ads->FreeCoinsScriptBool.exchange(false)) return;
    RewardedVideoComplete();
}

void FreeCoins_Script::RewardedVideoComplete() {
    if (DataManager* data = DataManager::data.Get()) data->AddCoins(kReward);
    gameObject().SetActive(false);
}

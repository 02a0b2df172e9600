#include "game/ui/btns_manager_mm.h"

#include "game/ads/AdsUtility.h"
#include "game/core/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/ui/FreeCoins_Script.h"

btns_manager_mm::btns_manager_mm() { Expose(kShowAds, &btns_manager_mm::ShowAds); }

void btns_manager_mm::RewardedVideoBtn() { GameManager::CURRMODE = GameManager::FREECOINS; }

void btns_manager_mm::RewardedVideoComplete() {
    if (GameManager::CURRMODE != GameManager::FREECOINS) return;
    if (DataManager* data = DataManager::data.Get()) data->AddCoins(FreeCoins_Script::kReward);
}

void btns_manager_mm::ShowStoreAd() { Invoke(kShowAds, 0.25f); }

void btns_manager_mm::ShowAds() { AdsUtility::showAd(2); }

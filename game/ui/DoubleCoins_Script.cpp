#include "game/ui/DoubleCoins_Script.h"

#include "game/ads/AdsProvider.h"
#include "game/profile/DataManager.h"
#include "game/core/RunState.h"
#include "game/profile/stats.h"
#include "game/ui/GamePlayGUI.h"

namespace {
constexpr int kDoubleCoinsReward = 2; // the rewarded-video index of double coins
} // namespace

void DoubleCoins_Script::DoubleCoins_Video() {
    if (auto* ads = AdsProvider::instance.Get()) ads->showVideoAd(kDoubleCoinsReward);
}

void DoubleCoins_Script::Update() {
    auto* ads = AdsProvider::instance.Get();
    if (!ads || !ads->DoubleCoinsScript.exchange(false)) return;
    RewardedVideoComplete();
}

void DoubleCoins_Script::RewardedVideoComplete() {
    GamePlayGUI* gui = GamePlayGUI::instance.Get();
    RunState* run = RunState::instance.Get();
    if (!gui || !run) return;
    run->coinsCollected = stats::WrappingSum(run->coinsCollected, run->coinsCollected);
    if (eng::GameObject* hud = eng::GameObject::FindWithTag("GamePlayGUI"))
        if (auto* g = hud->GetComponent<GamePlayGUI>()) g->GetRewardAfter2XCoins();
    if (DataManager* data = DataManager::data.Get()) data->AddCoins(run->coinsCollected / 2);
    // The balance on the screen follows the credit, or it would show one payment of two.
    gui->ShowTotalCoins();
    gameObject().SetActive(false);
}

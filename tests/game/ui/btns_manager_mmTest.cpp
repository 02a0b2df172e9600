// The main menu's mode-path reward buttons and the store's delayed interstitial.
#include "game/ui/btns_manager_mm.h"

#include "game/core/GameManager.h"
#include "game/profile/DataManager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

// Checks on a loaded menu that a finished reward video pays according to the shared
// GameManager::CURRMODE, and that the store's interstitial waits for its delay.
class BtnsManagerMmTest : public MenuTest {};

TEST_F(BtnsManagerMmTest, FreeCoinsByModeAreGrantedOnlyInTheFreeCoinsMode) {
    LoadMenu();
    auto& mm = *eng::GameObject::FindObjectOfType<btns_manager_mm>();
    mm.RewardedVideoComplete(); // no mode yet
    EXPECT_EQ(DataManager::data->TotalCoins(), 0);
    // The press only sets the mode; the 200 coins come when completion reads it, so the order of
    // these two calls matters.
    mm.RewardedVideoBtn();
    EXPECT_EQ(GameManager::CURRMODE, GameManager::FREECOINS);
    mm.RewardedVideoComplete();
    EXPECT_EQ(DataManager::data->TotalCoins(), 200);
    GameManager::CURRMODE = GameManager::COINS2X;
    mm.RewardedVideoComplete();
    EXPECT_EQ(DataManager::data->TotalCoins(), 200);
}

TEST_F(BtnsManagerMmTest, TheStoreButtonsInterstitialComesAQuarterSecondLater) {
    LoadMenu();
    const int before = ads_->interstitials;
    Click("Upgrades");
    ASSERT_TRUE(Shown("UpgradeStore"));
    Advance(0.2);
    EXPECT_EQ(ads_->interstitials, before);
    Advance(0.06);
    EXPECT_EQ(ads_->interstitials, before + 1);
}

} // namespace

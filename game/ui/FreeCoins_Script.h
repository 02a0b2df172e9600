// FreeCoins_Script: the main menu's free-coins offer. A watched video grants 200 coins once and the
// offer goes away until the menu loads again.
#pragma once
#include "engine/object/Behaviour.h"

class FreeCoins_Script : public eng::Behaviour {
public:
    /// Coins a watched video grants.
    static constexpr int kReward = 200;
    /// The offer's button: asks for the rewarded video of the free coins.
    void FreeCoins_Video();
    /// Grants the reward once the advertising service has raised its flag.
    void Update() override;
    /// 200 coins, then the offer's own object goes off.
    void RewardedVideoComplete();
};

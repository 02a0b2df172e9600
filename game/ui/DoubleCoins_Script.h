// DoubleCoins_Script: the double-coins offer of the game-over screen, on the offer button itself.
// The game-over screen has already credited the run's coins once; the reward pays them once more
// and the button goes away.
#pragma once
#include "engine/object/Behaviour.h"

class DoubleCoins_Script : public eng::Behaviour {
public:
    /// The offer button: asks for rewarded video 2 (double coins).
    void DoubleCoins_Video();
    /// Acts on the double-coins flag when the advertising service has raised it.
    void Update() override;
    /// Doubles the run's coins on screen, credits the run's coins once more, hides the offer.
    void RewardedVideoComplete();
};

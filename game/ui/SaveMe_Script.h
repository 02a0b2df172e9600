// SaveMe_Script: the watch-a-video revive of the save-me panel.
//
// It sits on the panel itself, so every fatal hit of a run offers the revive again, each for a new
// video. The reward flag is polled every frame, also while time stands still under the panel; a
// flag raised while no panel is up waits for the next one.
#pragma once
#include "engine/object/Behaviour.h"

class SaveMe_Script : public eng::Behaviour {
public:
    /// The yes button: asks for rewarded video 0 (the revive).
    void SaveMe_Video();
    /// Acts on the revive flag when the advertising service has raised it.
    void Update() override;
    /// The revive: HUD back, time on, panel away, the runner 5 units ahead; the run goes on.
    void RewardedVideoComplete();
};

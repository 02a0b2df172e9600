// RewardedVideo: a small offer popup for a rewarded video; its watch button says so in the log
// and its cross closes it.
#pragma once
#include "engine/object/Behaviour.h"

class RewardedVideo : public eng::Behaviour {
public:
    void OnRewardedClick();
    void OnCrossClicked();
};

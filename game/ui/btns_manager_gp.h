// btns_manager_gp: the save-me panel's buttons on the mode path, and its decline.
//
// The yes button records the wanted reward in GameManager::CURRMODE; RewardedVideoComplete() grants
// whatever reward the mode names. CancelBtn() is the no button: the run ends and the game-over
// screen follows one second later.
#pragma once
#include "engine/object/Behaviour.h"

class btns_manager_gp : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> saveMePanel;

    /// The player wants the revive: CURRMODE = CONTINIOUS.
    void ShowRewardedVideoBtn();
    /// Grants the reward CURRMODE names: the revive, double coins or 200 free coins.
    void RewardedVideoComplete();
    /// The player declines the revive.
    void CancelBtn();
};

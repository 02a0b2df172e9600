// btns_manager_mm: the main menu's mode-path reward buttons (the free coins by reward mode) and
// the store's delayed interstitial.
#pragma once
#include "engine/object/Behaviour.h"

class btns_manager_mm : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<btns_manager_mm> kShowAds{"ShowAds"};
    btns_manager_mm();
    /// Records that the next completed video is for free coins.
    void RewardedVideoBtn();
    /// 200 coins when the recorded mode is free coins.
    void RewardedVideoComplete();
    /// Schedules ShowAds 0.25 s later.
    void ShowStoreAd();
    /// An interstitial for the store.
    void ShowAds();
};

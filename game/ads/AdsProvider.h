// AdsProvider: the game's bridge to the advertising SDK (banner, interstitials, rewarded videos).
//
// One instance lives for the whole process and survives scene loads; a second one destroys its own
// object. A completed rewarded video only raises the flag of the reward asked for, and only once
// the video has been closed: a reward acted on while the video is still up would start the run
// again behind it. The screens poll their flag every frame and clear it. The SDK may report from
// another thread, so the flags are atomics and everything else waits for the next frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/object/Behaviour.h"

class AdsProvider : public eng::Behaviour {
public:
    static inline eng::Ref<AdsProvider> instance;

    std::string applicationId = "meadowrun-house-ads";
    std::string bannerUnitId = "house-banner";
    std::string interstitialUnitId = "house-interstitial";
    std::string rewardedUnitId = "house-rewarded";

    /// The reward index of the last rewarded-video request.
    std::atomic<int32_t> RewardedNumber{0};
    std::atomic<bool> SaveMeScriptBool{false};    // index 0: revive
    std::atomic<bool> FreeCoinsScriptBool{false}; // index 1: 200 free coins
    std::atomic<bool> DoubleCoinsScript{false};   // index 2: double coins

    void Awake() override;
    /// Requests the next interstitial once a shown one has closed.
    void Update() override;
    void OnDestroy() override;

    /// Initializes the SDK, requests an interstitial and loads a rewarded video. Repeat calls repeat
    /// the requests. Nothing starts while the player's stored answer to the consent dialog is a
    /// decline.
    void InitializeAds();
    /// The player declined: the SDK stops (the banner goes, nothing more loads or shows).
    void StopAds();
    /// Whether the stored answer to the consent dialog ("ConsentValue") is a decline.
    static bool ConsentDeclined();
    /// Whether a rewarded video is on its way, so an offer button can say it is loading.
    static bool RewardedVideoLoading();
    /// A new banner of the standard size at the top of the screen; it shows once loaded.
    void ShowBanner1();
    void reqBannerAd1() { ShowBanner1(); }
    void hideBanner();
    /// Shows the loaded interstitial when the interstitial delay is over; otherwise nothing.
    void ShowInterstitialAd();
    /// Shows the loaded rewarded video for reward `index`, or starts loading one.
    void showVideoAd(int index);

    /// True when more than "AdDelay" seconds of real time have passed since the clock was last set;
    /// a true test sets the clock to now.
    static bool InterstitialDelayOver();
    /// Sets the interstitial-delay clock to now (the remote settings' start does this first).
    static void SetInterstitialClock();
    /// The clock as at process start (tests).
    static void ResetInterstitialClock();
    // The three above and ConsentDeclined are AdsGate's, which the remote settings ask as well.

private:
    void OnRewardEarned();
    void OnRewardedClosed();
    void RaiseRewardFlag();
    std::atomic<bool> interstitialClosed_{false};
    // The reward of the video on screen was earned; the flag waits for the video to close.
    std::atomic<bool> rewardHeld_{false};
    // A video was shown and has not been closed yet.
    std::atomic<bool> videoUp_{false};
};

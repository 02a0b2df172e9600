// AdsSdk: the advertising SDK the game talks to (banner, interstitial, rewarded video).
//
// One SDK is current for the process (`AdsSdk::Use`); with none, every request does nothing, so a
// missing advertisement never blocks a screen. An implementation may report its events from any
// thread: the listeners below must only set atomics (the game acts on them in its frame loop).
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    /// Starts the SDK with the application id. Repeated calls are allowed.
    virtual void Initialize(const std::string& applicationId) = 0;
    /// Creates a banner of the standard size at the top of the screen and loads it; it shows once
    /// loaded. A second request replaces the first banner.
    virtual void RequestBanner(const std::string& unitId) = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool InterstitialLoaded() const = 0;
    /// Shows the loaded interstitial; nothing when none is loaded.
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewarded(const std::string& unitId) = 0;
    virtual bool RewardedLoaded() const = 0;
    /// Shows the loaded rewarded video; nothing when none is loaded.
    virtual void ShowRewarded() = 0;
    /// Whether a requested rewarded video is still on its way (neither loaded nor failed yet).
    virtual bool RewardedLoading() const = 0;

    /// Stops advertising until the next Initialize(): the banner goes and nothing loads or shows.
    virtual void Stop() = 0;

    /// A shown interstitial was closed (any thread).
    std::function<void()> onInterstitialClosed;
    /// The player earned the reward of the rewarded video on screen (any thread).
    std::function<void()> onRewardEarned;
    /// A shown rewarded video was closed, its reward earned or not (any thread).
    std::function<void()> onRewardedClosed;

    /// Makes `sdk` the process's SDK (nullptr: none).
    static void Use(std::shared_ptr<AdsSdk> sdk);
    /// The current SDK, or nullptr.
    static AdsSdk* Current();
};

} // namespace eng

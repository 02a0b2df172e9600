// AdsModel: the state every advertising SDK of this game keeps, shared by the headless fake and the
// house ads drawn in the window, so that a session script's `ads` commands and the dump's `ads` key
// mean the same in both.
//
// One banner slot and one slot each for the interstitial and the rewarded video. A request starts a
// load that ends `loadSeconds` of real time later (at once for 0); at its end the fill setting
// decides whether the ad is there or the request failed. Nothing loads before Initialize(): ads
// start only once the player has been asked for consent. At most one full-screen ad is on screen.
// A rewarded video runs kVideoSeconds and earns its reward at the end, but stays on screen until
// the player closes it, as a phone's video does; the next video may load while one is shown.
// The listeners are called on the game thread here; the interface allows any thread.
#pragma once
#include <string>

#include "engine/services/AdsSdk.h"

enum class BannerState { Hidden, Loading, Showing };
enum class AdState { None, Loading, Loaded, Showing };

/// The dump's words: banner "hidden" | "loading" | "showing"; interstitial and rewarded "none" |
/// "loading" | "loaded" | "showing".
const char* ToString(BannerState s);
const char* ToString(AdState s);

struct AdsStatus {
    bool initialized = false;
    BannerState banner = BannerState::Hidden;
    AdState interstitial = AdState::None;
    AdState rewarded = AdState::None;
};

class AdsModel : public eng::AdsSdk {
public:
    /// The rewarded video's length; its reward is earned when it has run this long.
    static constexpr double kVideoSeconds = 5.0;
    /// The banner's strip along the top, in canvas pixels. While a banner shows, the screens lay
    /// out below it (eng::Canvas::SetTopStrip), so it never covers a control or a counter and no
    /// tap meant for the game lands on it.
    static constexpr float kBannerHeight = 112.0f;
    /// A tap on an ad counts only when its press began this long after the ad appeared, so a tap
    /// meant for the screen the ad came over never opens it.
    static constexpr double kTapGuardSeconds = 0.3;
    /// Whether the press just released began kTapGuardSeconds or more after `shownAt`.
    static bool PressMeantForAdShownAt(double shownAt);

    explicit AdsModel(double loadSeconds) : loadSeconds_(loadSeconds) {}

    void Initialize(const std::string& applicationId) override;
    void RequestBanner(const std::string& unitId) override;
    void HideBanner() override;
    void LoadInterstitial(const std::string& unitId) override;
    bool InterstitialLoaded() const override { return interstitial_ == AdState::Loaded; }
    void ShowInterstitial() override;
    void LoadRewarded(const std::string& unitId) override;
    bool RewardedLoaded() const override { return rewarded_ == AdState::Loaded; }
    void ShowRewarded() override;
    bool RewardedLoading() const override { return rewarded_ == AdState::Loading; }
    void Stop() override;

    /// Whether loads that end from now on find an ad (`ads fill on|off`).
    void SetFill(bool on) { fill_ = on; }
    bool fill() const { return fill_; }

    /// Ends the loads that are due by the real-time clock.
    void Advance();
    /// Per frame: ends due loads; a video that has run its length earns its reward.
    void Tick();
    /// Tick() of the current SDK when it is an AdsModel (the headless session's frame step).
    static void TickCurrent();

    /// The rewarded video on screen runs to its end now and earns its reward (once): `ads reward`.
    /// It stays on screen until closed. False, with `why`, when no video is showing.
    bool FinishRewarded(std::string& why);
    /// The interstitial or video on screen closes; a video closed before its reward grants nothing.
    /// False, with `why`, when nothing is showing or the ad cannot be closed yet.
    bool CloseShowing(std::string& why);

    /// While a full-screen ad is on screen the keys are its own, as a phone's ad takes the back key:
    /// Back closes it where its close button would (a video closed early earns nothing) and no key
    /// reaches the screens under it. For the session's input step, before any behaviour runs.
    static void TakeKeysWhileFullScreen();
    /// While a full-screen ad of an SDK that draws nothing (the headless fake) is up, no press or
    /// release reaches the screens under it, as a drawn ad's layer would take them. Before the UI
    /// routes the pointer.
    static void TakePointerWhileFullScreen();

    AdsStatus status() const { return {initialized_, banner_, interstitial_, rewarded_}; }
    /// Which creative the current banner, interstitial or video shows; each load takes the next one.
    int bannerCreative() const { return bannerCreative_; }
    int interstitialCreative() const { return interstitialCreative_; }
    int rewardedCreative() const { return rewardedCreative_; }
    /// Real-time clock reading when the full-screen ad on screen appeared.
    double shownAt() const { return shownAt_; }
    /// Real-time clock reading when the banner on screen appeared.
    double bannerShownAt() const { return bannerShownAt_; }
    bool rewardEarned() const { return rewardEarned_; }

protected:
    /// Seconds of the real-time clock: the session's frame clock headless, the wall clock played.
    static double Now();
    /// The video on screen earned its reward: tells the listener once.
    void EarnReward();
    /// Why the ad on screen cannot be closed yet, or "" (the house interstitial waits a moment).
    virtual std::string CloseRefusal() const { return {}; }
    /// How many creatives there are to take turns.
    virtual int CreativeCount() const { return 1; }
    /// Whether the SDK draws its ads (and so takes the taps on them itself).
    virtual bool DrawsItsAds() const { return false; }

private:
    struct Load {
        bool pending = false;
        double readyAt = 0.0;
    };
    void Start(Load& load);
    bool Due(const Load& load, double now) const { return load.pending && now >= load.readyAt; }
    int NextCreative(int current) const { return (current + 1) % CreativeCount(); }
    void CloseFullScreen();
    void SetBanner(BannerState state);

    double loadSeconds_;
    bool initialized_ = false;
    bool fill_ = true;
    BannerState banner_ = BannerState::Hidden;
    AdState interstitial_ = AdState::None, rewarded_ = AdState::None;
    // The next video, asked for while one is on screen: Loading, Loaded or None (failed).
    AdState nextRewarded_ = AdState::None;
    Load bannerLoad_, interstitialLoad_, rewardedLoad_;
    int bannerCreative_ = -1, interstitialCreative_ = -1, rewardedCreative_ = -1;
    double shownAt_ = 0.0, bannerShownAt_ = 0.0;
    bool rewardEarned_ = false;
};

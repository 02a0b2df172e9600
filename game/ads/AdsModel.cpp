#include "game/ads/AdsModel.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"

using eng::Log;

const char* ToString(BannerState s) {
    switch (s) {
    case BannerState::Hidden: return "hidden";
    case BannerState::Loading: return "loading";
    case BannerState::Showing: return "showing";
    }
    return "hidden";
}

const char* ToString(AdState s) {
    switch (s) {
    case AdState::None: return "none";
    case AdState::Loading: return "loading";
    case AdState::Loaded: return "loaded";
    case AdState::Showing: return "showing";
    }
    return "none";
}

double AdsModel::Now() { return eng::Time::unscaledTimeAsDouble(); }

void AdsModel::Initialize(const std::string& /*applicationId*/) { initialized_ = true; }

void AdsModel::Start(Load& load) {
    load.pending = true;
    // At clock 10 with a load time of 2 seconds the load is due at 12. Starting again while one is
    // pending simply moves the due time.
    load.readyAt = Now() + loadSeconds_;
}

void AdsModel::RequestBanner(const std::string& /*unitId*/) {
    if (!initialized_) return;
    // A new request replaces the banner on screen, as a fresh banner view would.
    SetBanner(BannerState::Loading);
    Start(bannerLoad_);
    Advance();
}

void AdsModel::HideBanner() {
    SetBanner(BannerState::Hidden);
    bannerLoad_.pending = false;
}

bool AdsModel::PressMeantForAdShownAt(double shownAt) {
    return eng::UIRouter::pressStartedAt() >= shownAt + kTapGuardSeconds;
}

void AdsModel::SetBanner(BannerState state) {
    if (state == BannerState::Showing) bannerShownAt_ = Now();
    banner_ = state;
    eng::Canvas::SetTopStrip(state == BannerState::Showing ? kBannerHeight : 0.0f);
}

void AdsModel::LoadInterstitial(const std::string& /*unitId*/) {
    // Only an empty slot starts a load, so repeated calls neither restart a running one nor
    // replace an ad that is ready.
    if (!initialized_ || interstitial_ != AdState::None) return;
    interstitial_ = AdState::Loading;
    Start(interstitialLoad_);
    Advance();
}

void AdsModel::LoadRewarded(const std::string& /*unitId*/) {
    if (!initialized_) return;
    if (rewarded_ == AdState::Showing) {
        // The next video loads behind the one on screen, so the next offer finds it ready.
        if (nextRewarded_ != AdState::None || rewardedLoad_.pending) return;
        nextRewarded_ = AdState::Loading;
        Start(rewardedLoad_);
        Advance();
        return;
    }
    if (rewarded_ != AdState::None) return;
    rewarded_ = AdState::Loading;
    Start(rewardedLoad_);
    Advance();
}

void AdsModel::Stop() {
    initialized_ = false;
    HideBanner();
    interstitialLoad_.pending = rewardedLoad_.pending = false;
    // An ad on screen is the player's to close; only what waits in the slots goes.
    if (interstitial_ != AdState::Showing) interstitial_ = AdState::None;
    if (rewarded_ != AdState::Showing) rewarded_ = AdState::None;
    nextRewarded_ = AdState::None;
}

void AdsModel::ShowInterstitial() {
    if (interstitial_ != AdState::Loaded || rewarded_ == AdState::Showing) return;
    interstitial_ = AdState::Showing;
    shownAt_ = Now();
}

void AdsModel::ShowRewarded() {
    if (rewarded_ != AdState::Loaded || interstitial_ == AdState::Showing) return;
    rewarded_ = AdState::Showing;
    rewardedCreative_ = NextCreative(rewardedCreative_);
    shownAt_ = Now();
    rewardEarned_ = false;
}

void AdsModel::Advance() {
    const double now = Now();
    if (Due(bannerLoad_, now)) {
        bannerLoad_.pending = false;
        if (fill_) {
            SetBanner(BannerState::Showing);
            bannerCreative_ = NextCreative(bannerCreative_);
        } else {
            SetBanner(BannerState::Hidden);
            Log::Info("Ads: no banner to show (no fill)");
        }
    }
    if (Due(interstitialLoad_, now)) {
        interstitialLoad_.pending = false;
        interstitial_ = fill_ ? AdState::Loaded : AdState::None;
        if (fill_) interstitialCreative_ = NextCreative(interstitialCreative_);
        else Log::Info("Ads: no interstitial to load (no fill)");
    }
    if (Due(rewardedLoad_, now)) {
        rewardedLoad_.pending = false;
        AdState& slot = rewarded_ == AdState::Showing ? nextRewarded_ : rewarded_;
        slot = fill_ ? AdState::Loaded : AdState::None;
        if (!fill_) Log::Info("Ads: no rewarded video to load (no fill)");
        // The creative on screen keeps its picture; the next one is chosen when it is shown.
    }
}

void AdsModel::Tick() {
    Advance();
    if (rewarded_ == AdState::Showing && Now() - shownAt_ >= kVideoSeconds) EarnReward();
}

void AdsModel::TickCurrent() {
    if (auto* model = dynamic_cast<AdsModel*>(eng::AdsSdk::Current())) model->Tick();
}

void AdsModel::EarnReward() {
    // The flag is reset in ShowRewarded, which makes the reward payable once per showing.
    if (rewarded_ != AdState::Showing || rewardEarned_) return;
    rewardEarned_ = true;
    if (onRewardEarned) onRewardEarned();
}

bool AdsModel::FinishRewarded(std::string& why) {
    if (rewarded_ != AdState::Showing) {
        why = "no rewarded video is showing";
        return false;
    }
    EarnReward();
    return true;
}

bool AdsModel::CloseShowing(std::string& why) {
    if (interstitial_ != AdState::Showing && rewarded_ != AdState::Showing) {
        why = "no interstitial or rewarded video is showing";
        return false;
    }
    // An empty refusal means the ad may close; otherwise its text is handed to the caller as the
    // reason.
    why = CloseRefusal();
    if (!why.empty()) return false;
    CloseFullScreen();
    return true;
}

void AdsModel::TakeKeysWhileFullScreen() {
    auto* model = dynamic_cast<AdsModel*>(eng::AdsSdk::Current());
    // With another kind of SDK, or with no full-screen ad up, the keys are left for the game.
    if (!model || (model->interstitial_ != AdState::Showing && model->rewarded_ != AdState::Showing)) return;
    if (eng::Input::GetKeyDown(eng::Key::Back)) {
        std::string why;
        // An interstitial whose close button is not up yet keeps the screen, as the button would.
        model->CloseShowing(why);
    }
    // Also reached when Back has just closed the ad, so that the same key press does not act on
    // the screen below.
    eng::Input::ConsumeKeys();
}

void AdsModel::TakePointerWhileFullScreen() {
    auto* model = dynamic_cast<AdsModel*>(eng::AdsSdk::Current());
    if (!model || model->DrawsItsAds()) return;
    if (model->interstitial_ == AdState::Showing || model->rewarded_ == AdState::Showing) eng::Input::ConsumePointer();
}

void AdsModel::CloseFullScreen() {
    if (rewarded_ == AdState::Showing) {
        rewarded_ = nextRewarded_;
        nextRewarded_ = AdState::None;
        if (onRewardedClosed) onRewardedClosed();
        return;
    }
    if (interstitial_ != AdState::Showing) return;
    interstitial_ = AdState::None;
    if (onInterstitialClosed) onInterstitialClosed();
}

// HouseAdsSdk: the desktop's advertising SDK. It shows the studio's own ads, drawn by the game on
// a canvas of their own above every scene's UI: a banner strip at the top, an interstitial card
// whose close button appears after 1.5 s, and a rewarded "video" that counts 5 s down, earns its
// reward at 0 and may be skipped before that without a reward.
//
// Loads take half a second of real time (the session's frame clock in scripted runs, so pictures
// and dumps repeat); the state model and the `ads` script commands are those of AdsModel.
#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsModel.h"

class HouseAdsSdk : public AdsModel {
public:
    static constexpr double kLoadSeconds = 0.5;
    /// An interstitial cannot be closed before this much real time on screen.
    static constexpr double kCloseAfterSeconds = 1.5;
    /// Above every scene's canvases.
    static constexpr int kSortingOrder = 1000;

    HouseAdsSdk() : AdsModel(kLoadSeconds) {}

    /// Builds the ads' canvas ("AdCanvas"), which survives scene loads. Once per session, after the
    /// SDK is current; it draws whatever the current HouseAdsSdk shows.
    static eng::GameObject& BuildView();

    /// Whether the close button of the full-screen ad on screen may be used now.
    bool CloseAvailable() const { return CloseRefusal().empty(); }
    /// Whole seconds left of the video on screen (0 once its reward is earned).
    int SecondsLeft() const;

protected:
    std::string CloseRefusal() const override;
    int CreativeCount() const override;
    bool DrawsItsAds() const override { return true; }
};

/// The ads' canvas: keeps the widgets in step with the SDK's state and takes the pointer while a
/// full-screen ad is up.
class HouseAdsView : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> banner, interstitial, rewarded;
    eng::Ref<eng::GameObject> interstitialClose, hint;
    eng::Ref<eng::Text> countdown, skipCaption;
    eng::Ref<eng::Image> progress;
    std::vector<eng::Ref<eng::GameObject>> bannerCreatives, interstitialCreatives, rewardedCreatives;

    /// After every frame step, so an ad asked for in this frame is drawn in it.
    void LateUpdate() override;

private:
    void Sync(const HouseAdsSdk* sdk);
    /// Moves the full-screen ad's buttons off every button of the screens under it.
    void KeepButtonsClear(eng::GameObject& shownCreative, eng::GameObject* close, bool video);
    int shownSeconds_ = -1; // the countdown's last text, in whole seconds left (0: earned)
    std::vector<eng::Rect> screenButtons_; // refilled every frame an ad is up; keeps its capacity
};

// Fixture for the run's screens: the real "Game Play" scene on an empty track, an advertising
// provider over a test SDK whose fills, rewards and failures the test sets, and a stand-in
// "Main Menu" scene so leaving for the menu can be followed through the scene manager.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/services/AdsSdk.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsProvider.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/profile/DataManager.h"
#include "game/ui/GamePlayGUI.h"
#include "game/ui/PauseScreenScript.h"
#include "tests/game/GameFixture.h"

/// An SDK that fills at once (unless told otherwise) and earns the reward as a video is shown;
/// the video closes at once too unless the test holds it up.
class TestAdsSdk : public eng::AdsSdk {
public:
    bool interstitialLoaded = true, rewardedLoaded = true, rewardedLoading = false;
    bool rewardOnShow = true; ///< false: the player closes the video before the reward
    bool closeAtOnce = true;  ///< false: the video stays on screen until CloseVideo()
    bool bannerFails = false; ///< the banner calls throw
    int interstitialsShown = 0, rewardedShown = 0, bannerRequests = 0, bannerHides = 0;
    std::function<void()> onShowInterstitial; ///< lets a test look at the screen at that moment

    void Initialize(const std::string&) override {}
    void RequestBanner(const std::string&) override {
        ++bannerRequests;
        if (bannerFails) throw std::runtime_error("banner service down");
    }
    void HideBanner() override {
        ++bannerHides;
        if (bannerFails) throw std::runtime_error("banner service down");
    }
    void LoadInterstitial(const std::string&) override {}
    bool InterstitialLoaded() const override { return interstitialLoaded; }
    void ShowInterstitial() override {
        ++interstitialsShown;
        if (onShowInterstitial) onShowInterstitial();
    }
    void LoadRewarded(const std::string&) override {}
    bool RewardedLoaded() const override { return rewardedLoaded; }
    void ShowRewarded() override {
        ++rewardedShown;
        videoUp = true;
        if (rewardOnShow && onRewardEarned) onRewardEarned();
        if (closeAtOnce) CloseVideo();
    }
    bool RewardedLoading() const override { return rewardedLoading; }
    void Stop() override {}
    void CloseVideo() {
        if (!videoUp) return;
        videoUp = false;
        if (onRewardedClosed) onRewardedClosed();
    }
    bool videoUp = false;
};

class PlayScreensTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        sdk_ = std::make_shared<TestAdsSdk>();
        eng::AdsSdk::Use(sdk_);
        eng::SceneManager::Register("Main Menu", [](eng::Scene&) {});
        eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); });
    }
    void TearDown() override {
        eng::Engine::SetInputHook(nullptr);
        GameTest::TearDown();
        eng::AdsSdk::Use(nullptr);
    }
    /// Loads the run with its advertising provider (made once; it survives scene loads).
    void LoadRunWithAds() {
        LoadRun();
        if (!AdsProvider::instance) {
            eng::GameObject::Create("AdsProvider").AddComponent<AdsProvider>();
            Frames(1);
            AdsProvider::instance->InitializeAds();
        }
    }
    /// A run under way for half a second.
    void StartRun() {
        LoadRunWithAds();
        Tap();
        Advance(0.5);
    }
    static void Click(const std::string& name) {
        eng::GameObject* w = eng::UIRouter::FindWidget(name);
        ASSERT_NE(w, nullptr) << name << " is not on screen";
        w->GetComponent<eng::Button>()->Click();
    }
    static bool OnScreen(const std::string& name) { return eng::UIRouter::FindWidget(name) != nullptr; }
    static GamePlayGUI& Gui() { return *GamePlayGUI::instance; }
    static GameManager& GM() { return *GameManager::instance; }
    static PauseScreenScript& Pause() { return *PauseScreenScript::instance; }
    static float Scale() { return eng::Time::timeScale(); }
    static bool SaveMeUp() { return GM().rewadedVideoPanel->activeSelf(); }
    static double RunnerZ() { return PlayerScript::instance->TrackZ(); }

    std::shared_ptr<TestAdsSdk> sdk_;
};

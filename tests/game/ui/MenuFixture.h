// Fixture for the menu tests: the game fixture, a fake advertising SDK that counts what the menus
// ask of it behind a live AdsProvider, and helpers to reach the menu's widgets.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsProvider.h"
#include "tests/game/GameFixture.h"

/// Counts every request; an interstitial and a rewarded video are always loaded.
class CountingAdsSdk : public eng::AdsSdk {
public:
    int initialized = 0, banners = 0, bannerHides = 0, interstitials = 0, rewarded = 0, stopped = 0;
    void Initialize(const std::string&) override { ++initialized; }
    void RequestBanner(const std::string&) override { ++banners; }
    void HideBanner() override { ++bannerHides; }
    void LoadInterstitial(const std::string&) override {}
    bool InterstitialLoaded() const override { return true; }
    void ShowInterstitial() override { ++interstitials; }
    void LoadRewarded(const std::string&) override {}
    bool RewardedLoaded() const override { return true; }
    void ShowRewarded() override {
        ++rewarded;
        if (onRewardEarned) onRewardEarned();
        if (onRewardedClosed) onRewardedClosed(); // watched to the end and closed
    }
    bool RewardedLoading() const override { return false; }
    void Stop() override { ++stopped; }
};

class MenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); }); // as a session routes presses
        ads_ = std::make_shared<CountingAdsSdk>();
        eng::AdsSdk::Use(ads_);
        // Every interstitial asked for is shown: the tests count requests, not the pacing.
        eng::RemoteConfig::Activate({{"AdDelay", -1.0}}); // as fetched: the remote settings' start resets the default
        // A returning player who passed both consent gates; the tests of the gates say otherwise.
        eng::Prefs::SetInt("GDRPEnable", 1);
        eng::Prefs::SetInt("ConsentValue", 2);
        eng::GameObject& obj = eng::GameObject::Create("AdsProvider");
        obj.AddComponent<AdsProvider>();
    }
    void TearDown() override {
        eng::AdsSdk::Use(nullptr);
        eng::Engine::SetInputHook(nullptr);
        GameTest::TearDown();
    }
    /// Loads "Main Menu" and runs its first frame (the start steps).
    static void LoadMenu() {
        eng::SceneManager::LoadSceneNow("Main Menu");
        Frames(1);
    }
    static eng::GameObject& Widget(const std::string& name) {
        eng::GameObject* g = eng::UIRouter::FindWidget(name);
        if (!g) throw std::runtime_error("no active widget " + name);
        return *g;
    }
    static bool Shown(const std::string& name) { return eng::UIRouter::FindWidget(name) != nullptr; }
    /// A tap on the centre of the active widget `name`, as the script's `click` does.
    static void Click(const std::string& name) {
        const eng::Vec2 at = Widget(name).GetComponent<eng::RectTransform>()->CanvasRect().center();
        eng::Input::QueuePointerDown(at);
        eng::Input::QueuePointerUp(at);
        Frames(2);
    }
    std::shared_ptr<CountingAdsSdk> ads_;
};

// Fixture for the advertising tests: a clean engine and game statics, the headless fake (or a
// given SDK) current, an AdsProvider in the session as the runners put it there, pointer presses
// routed through the UI, links recorded and no settings but those a test sets.
#pragma once
#include <memory>

#include "app/AdsFake.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/NativeBridge.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsProvider.h"
#include "game/core/GameStatics.h"
#include "tests/EngineFixture.h"

/// The fake, counting what the service asked of it.
class CountingAds : public AdsFake {
public:
    int bannerRequests = 0, interstitialShows = 0, rewardedLoads = 0;
    void RequestBanner(const std::string& unit) override {
        ++bannerRequests;
        AdsFake::RequestBanner(unit);
    }
    void ShowInterstitial() override {
        const bool before = status().interstitial == AdState::Showing;
        AdsFake::ShowInterstitial();
        if (!before && status().interstitial == AdState::Showing) ++interstitialShows;
    }
    void LoadRewarded(const std::string& unit) override {
        ++rewardedLoads;
        AdsFake::LoadRewarded(unit);
    }
};

class AdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetGameStatics();
        eng::Settings::Reset();
        eng::NativeBridge::Reset();
        eng::UrlOpener::SetMode(eng::UrlOpener::Mode::Record);
        eng::UrlOpener::ClearRecorded();
        eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); });
        UseSdk(std::make_shared<CountingAds>());
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::AdsSdk::Use(nullptr);
        eng::Engine::SetInputHook(nullptr);
        eng::Settings::Reset();
        eng::NativeBridge::Reset();
        eng::UrlOpener::ClearRecorded();
        ResetGameStatics();
    }
    /// Makes `sdk` current and gives the session a fresh AdsProvider over it.
    void UseSdk(std::shared_ptr<AdsModel> sdk) {
        sdk_ = sdk;
        eng::AdsSdk::Use(std::move(sdk));
        if (AdsProvider* old = AdsProvider::instance.Get()) eng::GameObject::Destroy(&old->gameObject());
        eng::GameObject::Create("AdsProvider").AddComponent<AdsProvider>();
    }
    static AdsProvider& Provider() { return *AdsProvider::instance; }
    CountingAds& Fake() { return dynamic_cast<CountingAds&>(*sdk_); }
    /// Presses and releases on the centre of the active widget `name`; false when there is none.
    static bool Click(std::string_view name) {
        eng::GameObject* g = eng::UIRouter::FindWidget(name);
        if (!g) return false;
        const eng::Vec2 at = g->GetComponent<eng::RectTransform>()->CanvasRect().center();
        eng::Input::QueuePointerDown(at);
        Frames(1);
        eng::Input::QueuePointerUp(at);
        Frames(1);
        return true;
    }

    std::shared_ptr<AdsModel> sdk_;
};

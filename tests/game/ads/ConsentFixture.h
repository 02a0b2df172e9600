// Fixture for the consent screens: a clean engine and game statics, a canvas, the advertising
// service over an SDK that counts its start-ups, a local web server, and taps on widgets by name.
#pragma once
#include <chrono>
#include <memory>
#include <thread>

#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/Settings.h"
#include "engine/services/Web.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsProvider.h"
#include "game/core/GameStatics.h"
#include "tests/EngineFixture.h"
#include "tests/engine/services/TestHttpServer.h"

/// Counts what the game asked of the SDK; fills nothing.
class CountingAdsSdk final : public eng::AdsSdk {
public:
    int initialized = 0, stopped = 0;
    void Initialize(const std::string&) override { ++initialized; }
    void RequestBanner(const std::string&) override {}
    void HideBanner() override {}
    void LoadInterstitial(const std::string&) override {}
    bool InterstitialLoaded() const override { return false; }
    void ShowInterstitial() override {}
    void LoadRewarded(const std::string&) override {}
    bool RewardedLoaded() const override { return false; }
    void ShowRewarded() override {}
    bool RewardedLoading() const override { return false; }
    void Stop() override { ++stopped; }
};

class ConsentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetGameStatics();
        eng::Settings::Reset();
        eng::Web::SetReachable(true);
        eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); });
        ASSERT_TRUE(server.ok());
        sdk = std::make_shared<CountingAdsSdk>();
        eng::AdsSdk::Use(sdk);
        NewScene();
    }
    void TearDown() override {
        eng::Web::Shutdown();
        eng::AdsSdk::Use(nullptr);
        eng::Settings::Reset();
        EngineTest::TearDown();
        ResetGameStatics();
    }
    /// A fresh scene with the advertising service and a canvas, as a scene load would leave it.
    void NewScene() {
        eng::SceneManager::Reset();
        AdsProvider::instance = nullptr;
        eng::GameObject::Create("Ads").AddComponent<AdsProvider>();
        canvas = &eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
    }
    /// Press and release on the centre of the active widget `name`; false when there is none.
    static bool Tap(const char* name) {
        eng::GameObject* g = eng::UIRouter::FindWidget(name);
        if (!g) return false;
        const eng::Vec2 c = g->GetComponent<eng::RectTransform>()->CanvasRect().center();
        eng::Input::QueuePointerDown(c);
        Frames(1);
        eng::Input::QueuePointerUp(c);
        Frames(1);
        return true;
    }
    static bool Active(const eng::Ref<eng::GameObject>& g) { return g && g->activeInHierarchy(); }
    /// Runs frames (and lets the web worker run) until `pred` holds; false after about 10 s.
    template <class P> static bool FramesUntil(P pred) {
        for (int i = 0; i < 2000 && !pred(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pred();
    }

    TestHttpServer server;
    std::shared_ptr<CountingAdsSdk> sdk;
    eng::GameObject* canvas = nullptr;
};

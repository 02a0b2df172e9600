#include "game/ads/AdsProvider.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/services/AdsSdk.h"
#include "engine/time/Time.h"
#include "game/ads/AdsGate.h"
#include "game/ads/RemoteSettings.h"
#include "game/core/MyGame.h"

using eng::AdsSdk;
using eng::Log;

void AdsProvider::Awake() {
    if (instance && instance.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    instance = this;
    eng::GameObject::DontDestroyOnLoad(gameObject());
}

void AdsProvider::OnDestroy() {
    // A second copy that destroyed itself never set the listeners: clearing them would cut the
    // live service off from its rewards.
    if (instance.Get() != this) return;
    instance = nullptr;
    // The SDK outlives this object; its listeners must not call into a freed provider.
    if (AdsSdk* sdk = AdsSdk::Current()) {
        sdk->onInterstitialClosed = nullptr;
        sdk->onRewardEarned = nullptr;
        sdk->onRewardedClosed = nullptr;
    }
}

void AdsProvider::Update() {
    if (!interstitialClosed_.exchange(false)) return;
    if (AdsSdk* sdk = AdsSdk::Current()) sdk->LoadInterstitial(interstitialUnitId);
}

bool AdsProvider::ConsentDeclined() { return AdsGate::ConsentDeclined(); }

void AdsProvider::InitializeAds() {
    // The two consent gates can disagree (the age popup passed, the ads dialog declined): the
    // decline wins, and nothing of advertising starts, the remote settings neither.
    if (ConsentDeclined()) {
        Log::Info("Ads stay off: the player declined the consent");
        return;
    }
    RemoteSettings::Initialize(); // once per process; later calls do nothing
    AdsSdk* sdk = AdsSdk::Current();
    if (!sdk) return;
    sdk->onInterstitialClosed = [this] { interstitialClosed_.store(true); };
    sdk->onRewardEarned = [this] { OnRewardEarned(); };
    sdk->onRewardedClosed = [this] { OnRewardedClosed(); };
    sdk->Initialize(applicationId);
    sdk->LoadInterstitial(interstitialUnitId);
    sdk->LoadRewarded(rewardedUnitId);
}

void AdsProvider::ShowBanner1() {
    if (AdsSdk* sdk = AdsSdk::Current()) sdk->RequestBanner(bannerUnitId);
}

void AdsProvider::hideBanner() {
    if (AdsSdk* sdk = AdsSdk::Current()) sdk->HideBanner();
}

void AdsProvider::ShowInterstitialAd() {
    // Never over a moving run: the screens that ask during a run (pause) stop time first. The
    // delay's clock is not touched, so the next request after the run may show one. A run left
    // from its pause menu keeps its state "playing" in the menu, so the scene is asked as well.
    const bool runMoving = MyGame::gameState == MyGame::GameState::Playing && eng::Time::timeScale() > 0.0f &&
                           eng::SceneManager::ActiveSceneName() == "Game Play";
    if (runMoving) {
        eng::Log::Info("Interstitial held back: a run is playing");
        return;
    }
    if (!InterstitialDelayOver()) return;
    AdsSdk* sdk = AdsSdk::Current();
    if (sdk && sdk->InterstitialLoaded()) sdk->ShowInterstitial();
}

void AdsProvider::StopAds() {
    rewardHeld_.store(false);
    if (AdsSdk* sdk = AdsSdk::Current()) sdk->Stop();
    Log::Info("Ads stopped: the player declined the consent");
}

bool AdsProvider::RewardedVideoLoading() {
    const AdsSdk* sdk = AdsSdk::Current();
    return sdk && sdk->RewardedLoading();
}

void AdsProvider::showVideoAd(int index) {
    RewardedNumber.store(index);
    AdsSdk* sdk = AdsSdk::Current();
    if (sdk && sdk->RewardedLoaded()) {
        rewardHeld_.store(false);
        videoUp_.store(true);
        sdk->ShowRewarded();
        // The next offer must not find the slot empty: the next video loads while this one plays.
        sdk->LoadRewarded(rewardedUnitId);
        return;
    }
    if (sdk) sdk->LoadRewarded(rewardedUnitId);
    Log::Info("Rewarded Video ad not loaded");
}

// These two may run on the SDK's thread: only atomics are touched. An SDK may report the reward
// before or after the close; either way the flag goes up once both have happened.
void AdsProvider::OnRewardEarned() {
    if (videoUp_.load()) rewardHeld_.store(true);
    else RaiseRewardFlag();
}

void AdsProvider::OnRewardedClosed() {
    videoUp_.store(false);
    if (rewardHeld_.exchange(false)) RaiseRewardFlag();
}

void AdsProvider::RaiseRewardFlag() {
    switch (RewardedNumber.load()) {
    case 0: SaveMeScriptBool.store(true); break;
    case 1: FreeCoinsScriptBool.store(true); break;
    case 2: DoubleCoinsScript.store(true); break;
    default: break;
    }
}

bool AdsProvider::InterstitialDelayOver() { return AdsGate::InterstitialDelayOver(); }
void AdsProvider::SetInterstitialClock() { AdsGate::SetInterstitialClock(); }
void AdsProvider::ResetInterstitialClock() { AdsGate::ResetInterstitialClock(); }

/*
 * Passes a scene object's ad calls on to AdsProvider and AdsUtility and opens pages whose
 * addresses come from the settings. Banner calls do nothing while there is no AdsProvider
 * instance.
 */
#include "game/ads/AdsController.h"

#include "engine/base/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/AdsUtility.h"

namespace {
void OpenSetting(const char* key) {
    const std::string url = eng::Settings::Get(key);
    if (url.empty()) {
        eng::Log::Warningf("Cannot open the page: the setting \"{}\" is empty", key);
        return;
    }
    eng::UrlOpener::Open(url);
}
} // namespace

void AdsController::Awake() { instance = this; }

void AdsController::OnEnable() { ShowSmartBanner(); }

void AdsController::OnDestroy() {
    // Another controller may have taken over instance in its Awake before this one is destroyed;
    // clearing it unconditionally would drop the newer one.
    if (instance.Get() == this) instance = nullptr;
}

void AdsController::AdCaller() { AdsUtility::showAd(0); }
void AdsController::Brindlemoor() { OpenSetting("brindlemoorUrl"); }
void AdsController::Quessaway() { OpenSetting("quessawayUrl"); }

void AdsController::ShowSmartBanner() {
    if (auto* ads = AdsProvider::instance.Get()) ads->reqBannerAd1();
}

void AdsController::HideSmartBanner() {
    if (auto* ads = AdsProvider::instance.Get()) ads->hideBanner();
}

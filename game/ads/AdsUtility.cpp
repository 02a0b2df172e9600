#include "game/ads/AdsUtility.h"

#include "engine/base/Log.h"
#include "game/ads/AdsProvider.h"

void AdsUtility::showAd(int /*index*/) {
    if (auto* ads = AdsProvider::instance.Get()) ads->ShowInterstitialAd();
}

void AdsUtility::log(const std::string& message) { eng::Log::Info(message); }

#include "game/ads/AdsUtility.h"

#include "game/ads/AdsProvider.h"

void AdsUtility::showAd(int /*index*/) {
    if (auto* ads = AdsProvider::instance.Get()) ads->ShowInterstitialAd();
}

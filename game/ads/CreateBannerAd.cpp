/*
 * Requests a banner on every enable, if an AdsProvider instance exists.
 */
#include "game/ads/CreateBannerAd.h"

#include "game/ads/AdsProvider.h"

void CreateBannerAd::OnEnable() {
    if (auto* ads = AdsProvider::instance.Get()) ads->reqBannerAd1();
}

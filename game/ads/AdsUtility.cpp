#include "game/ads/AdsUtility.h"

#include "engine/base/Log.h"

void AdsUtility::showAd(int index) {
    // The advertising service is not part of this build yet; say so instead of pretending.
    eng::Log::Infof("Interstitial requested (caller {}): no advertising service in this build", index);
}

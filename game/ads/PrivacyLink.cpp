/*
 * Checks for an empty address first, so the URL opener never receives one here.
 */
#include "game/ads/PrivacyLink.h"

#include "engine/services/UrlOpener.h"
#include "game/ads/AdsUtility.h"

void OpenPrivacyLink(const std::string& url) {
    if (url.empty()) {
        AdsUtility::log("Privacy policy: no address is set");
        return;
    }
    eng::UrlOpener::Open(url);
}

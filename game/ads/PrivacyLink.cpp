#include "game/ads/PrivacyLink.h"

#include "game/ads/AdsUtility.h"

// The system's link opener is not part of the engine yet: until it is, the address is logged so a
// tester can see which page would open. (Lead: route this through eng::UrlOpener::Open.)
void OpenPrivacyLink(const std::string& url) {
    if (url.empty()) {
        AdsUtility::log("Privacy policy: no address is set");
        return;
    }
    AdsUtility::log("Privacy policy: open " + url);
}

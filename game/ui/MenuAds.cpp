#include "game/ui/MenuAds.h"

#include <exception>

#include "engine/base/Log.h"
#include "game/ads/AdsProvider.h"

void MenuAds::HideBigBanner() {
    eng::Log::Info("Hiding Banner in Utils.");
    // The splash must always go on to the menu, whatever the banner does.
    try {
        if (auto* ads = AdsProvider::instance.Get()) ads->hideBanner();
    } catch (const std::exception&) {
    }
}

void MenuAds::OpenPage(const std::string& url, const std::string& what) {
    if (url.empty()) {
        eng::Log::Infof("No address is set for the {}; nothing to open", what);
        return;
    }
    eng::Log::Infof("Would open {}", url);
}

/*
 * Show and Hide both go through Try, which finds the provider, runs the given action on it and
 * turns an exception into a warning naming the screen and the step.
 */
#include "game/ui/BannerCalls.h"

#include <exception>

#include "engine/base/Log.h"
#include "game/ads/AdsProvider.h"

namespace banner {
namespace {
template <class F> void Try(const char* screen, const char* what, F&& call) {
    AdsProvider* ads = AdsProvider::instance.Get();
    if (!ads) return;
    try {
        call(*ads);
    } catch (const std::exception& e) {
        eng::Log::Warningf("{}: {} failed ({}); going on", screen, what, e.what());
    } catch (...) {
        // Reached by thrown values not derived from std::exception, which have no what() text to
        // log.
        eng::Log::Warningf("{}: {} failed; going on", screen, what);
    }
}
} // namespace

void Show(const char* screen) {
    Try(screen, "banner request", [](AdsProvider& a) { a.ShowBanner1(); });
}

void Hide(const char* screen) {
    Try(screen, "hiding the banner", [](AdsProvider& a) { a.hideBanner(); });
}

} // namespace banner

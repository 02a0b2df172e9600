/*
 * Passes the screens' ad requests on to AdsProvider and builds the outgoing store and mail links
 * that UrlOpener opens. An interstitial asked for here, also by showExitAd after its native
 * dialog, still has to pass AdsProvider's checks for a running game, the delay and a loaded ad.
 * The mail link is assembled by FeedbackLink, with MyEscapeURL making its texts fit for a query.
 */
#include "game/ads/AdsUtility.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/services/App.h"
#include "engine/services/NativeBridge.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "game/ads/AdsProvider.h"

void AdsUtility::showAd(int /*index*/) {
    if (auto* ads = AdsProvider::instance.Get()) ads->ShowInterstitialAd();
}

void AdsUtility::hideBigBanner() { hideBanner(); }

void AdsUtility::hideBanner() {
    eng::Log::Info("Hiding Banner in Utils.");
    try {
        AdsProvider::instance->hideBanner();
    } catch (const std::exception&) {
        // No advertising service (or a failing SDK) must not stop the screen that asked.
    }
}

void AdsUtility::showExitAd() {
    eng::NativeBridge::CallStatic(fullClassName, "showExitDialog");
    showAd(0);
}

void AdsUtility::openRateApp() {
    const std::string prefix = eng::Settings::Get("rateAppUrlPrefix");
    if (prefix.empty()) {
        eng::Log::Warning("Cannot open the rate-this-app page: the setting \"rateAppUrlPrefix\" is empty");
        return;
    }
    eng::UrlOpener::Open(prefix + eng::App::identifier());
}

std::string AdsUtility::FeedbackLink(std::string_view supportEmail) {
    // Escaped so that a space or "&" in the product name cannot end the subject early or start
    // another mail field.
    const std::string subject =
        MyEscapeURL("Issues With: " + eng::App::productName() + " Platform: " + eng::App::platformName());
    const std::string body = MyEscapeURL("Please Type Your Feedback Below");
    return "mailto:" + std::string(supportEmail) + "?subject=" + subject + "&body=" + body;
}

void AdsUtility::sendFeedbackEmail(const std::string& supportEmail) { eng::UrlOpener::Open(FeedbackLink(supportEmail)); }

std::string AdsUtility::MyEscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string form;
    form.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, because a UTF-8 byte above 0x7F may be negative as a char and would index
        // outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) form += ch;
        else if (c == ' ') form += '+';
        else {
            // A literal "+" is escaped here too, which keeps it apart from a space: "a+b c"
            // becomes "a%2Bb+c", then "a%2Bb%20c".
            form += '%';
            form += kHex[c >> 4];
            form += kHex[c & 0xF];
        }
    }
    // Mail apps read "+" literally; only the spaces are "+" at this point.
    std::string out;
    out.reserve(form.size() + form.size() / 2);
    for (const char ch : form) {
        if (ch == '+') out += "%20";
        else out += ch;
    }
    return out;
}

void AdsUtility::log(std::string_view message) { eng::Log::Info(message); }

// AdsUtility: the screens' one way to ask for interstitials and hide banners, and the game's links
// out of the app: the native exit dialog, the rate-this-app page, the feedback e-mail and the log.
// All static; nothing here blocks or fails the caller.
#pragma once
#include <string>
#include <string_view>

class AdsUtility {
public:
    /// The native utility plug-in reached through the native bridge.
    static inline std::string fullClassName = "org.meadowrun.game.NativeUtility";

    /// Asks the advertising service for an interstitial. The index names the caller; it does not
    /// change what is shown.
    static void showAd(int index);
    /// Hides the banner at the end of the splash; a failure is dropped so the splash goes on.
    static void hideBigBanner();
    static void hideBanner();
    /// The plug-in's exit dialog ("showExitDialog"), then an interstitial.
    static void showExitAd();
    /// Opens this game's page in the app store (settings: "rateAppUrlPrefix" + the identifier).
    static void openRateApp();
    /// Opens a mail to `supportEmail` with the subject and body filled in.
    static void sendFeedbackEmail(const std::string& supportEmail);
    /// The mail link sendFeedbackEmail opens.
    static std::string FeedbackLink(std::string_view supportEmail);
    /// Form-style URL escaping (UTF-8 bytes as %XX, a space as "+") with every "+" then written
    /// "%20": letters, digits and "-_.~" stay as they are.
    static std::string MyEscapeURL(std::string_view text);
    static void log(std::string_view message);
};

// AdsUtility: the screens' one way to ask for an interstitial advertisement.
#pragma once
#include <string>

class AdsUtility {
public:
    /// Asks the advertising service for an interstitial. The index names the caller; it does not
    /// change what is shown.
    static void showAd(int index);
    /// Writes `message` to the log (the consent screens' diagnostics go through here).
    static void log(const std::string& message);
};

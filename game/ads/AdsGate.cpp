#include "game/ads/AdsGate.h"

#include "engine/prefs/Prefs.h"
#include "engine/services/RemoteConfig.h"
#include "engine/time/Time.h"

namespace {
// Seconds between two interstitials when the remote settings say nothing.
constexpr double kDefaultAdDelay = 30.0;
} // namespace

bool AdsGate::ConsentDeclined() { return eng::Prefs::GetInt("ConsentValue", 0) == 1; }

bool AdsGate::InterstitialDelayOver() {
    // Unscaled time is the wall clock in the window and the session's frame clock headless.
    const double now = eng::Time::unscaledTimeAsDouble();
    const double delay = eng::RemoteConfig::GetNumber("AdDelay", kDefaultAdDelay);
    if (now - interstitialClock_ <= delay) return false;
    interstitialClock_ = now;
    return true;
}

void AdsGate::SetInterstitialClock() { interstitialClock_ = eng::Time::unscaledTimeAsDouble(); }
void AdsGate::ResetInterstitialClock() { interstitialClock_ = 0.0; }

// AdsGate: what decides whether an ad may come at all and when the next interstitial may: the
// player's stored answer to the consent dialog, and the clock that paces interstitials by the
// "AdDelay" setting. The advertising bridge and the remote settings both ask it, so neither has
// to reach into the other.
#pragma once

class AdsGate {
public:
    /// Whether the stored answer to the consent dialog ("ConsentValue") is a decline.
    static bool ConsentDeclined();

    /// True when more than "AdDelay" seconds of real time have passed since the clock was last set;
    /// a true test sets the clock to now.
    static bool InterstitialDelayOver();
    /// Sets the interstitial-delay clock to now.
    static void SetInterstitialClock();
    /// The clock as at process start (tests).
    static void ResetInterstitialClock();

private:
    static inline double interstitialClock_ = 0.0;
};

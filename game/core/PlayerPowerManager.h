// PlayerPowerManager: the runner's timed powers — the coin magnet, the jetpack (butterfly wings)
// and boom stick flights, the unicorn ride and the 2x coin multiplier. A pick-up switches a power
// on; the power changes the runner's flags and looks, schedules its own end by name after the
// duration bought in the store, and drains its bar (RunState) every frame, which the HUD shows. Each
// start and end is told to the run's listeners (RunEvents). All clocks are scaled time, so pause
// and the save-me freeze hold them.
//
// Overlaps: the flights and the ride share the runner's flight flags and speed factor. A flight
// outlives the end of any other power (the last flight to end lands the runner), and a power that
// is switched off early (the boom stick ends the magnet and the ride) takes its pending end and
// its HUD bar with it, so that end cannot drop the runner out of a later flight.
#pragma once
#include "engine/object/Behaviour.h"
#include "game/core/PowerFlags.h"

/// Its flags (isMagnetEnabled, isJetpackEnabled, isScoreMultiplierEnabled, isJetPackJustTurnedOff)
/// are the PowerFlags it publishes.
class PlayerPowerManager : public eng::Behaviour, public PowerFlags {
public:
    static inline eng::Ref<PlayerPowerManager> instance;

    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<PlayerPowerManager> kDisableMagnet{"DisableMagnet"};
    static constexpr eng::CallName<PlayerPowerManager> kDisableJetPack{"DisableJetPack"};
    static constexpr eng::CallName<PlayerPowerManager> kDisableBoomStick{"DisableBoomStick"};
    static constexpr eng::CallName<PlayerPowerManager> kDisableUnicron{"DisableUnicron"};
    static constexpr eng::CallName<PlayerPowerManager> kDisable_Multiplier{"Disable_Multiplier"};
    static constexpr eng::CallName<PlayerPowerManager> kresetRunAnim{"resetRunAnim"};
    PlayerPowerManager();
    void Awake() override {
        instance = this;
        Publish(*this);
    }
    /// The bar step: drains the running powers' bars.
    void Update() override;

    void EnableMagnet();
    void DisableMagnet();
    void EnableJetPack();
    void DisableJetPack();
    void EnableBoomStick();
    void DisableBoomStick();
    void EnableUnicorn();
    void DisableUnicron();
    void Enable_Multiplier();
    void Disable_Multiplier();
    /// The letter at `index` of the day's word was picked up: told to the run's listeners.
    void OnAlphabetPick(int index);
    /// Back to the running clip at once.
    void resetRunAnim();

    /// The boom stick flight is on (`isJetpackEnabled` tells any flight, wings or boom stick).
    bool boomStickOn() const { return boomStickOn_; }
    /// The unicorn ride is on.
    bool unicornOn() const { return unicornOn_; }

    /// Each drains the matching bar by frame time / duration (a duration of 0 empties it at once);
    /// the magnet's and the flight's bar running out clear the runner's `inPowerup`.
    void ShowMagnetPowerBar(float duration);
    void Show2XPowerBar(float duration);
    void ShowButterflyPowerBar(float duration);

private:
    void StartFlight(eng::CallName<> endName);
    /// The end of the last flight, or of a ride on the ground: fall with normal gravity, back to
    /// running on landing.
    void Land();
    void ShowBodies(bool on);
    void ClearPowerOnScreen();

    bool jetPackOn_ = false;
    bool boomStickOn_ = false;
    bool unicornOn_ = false;
};

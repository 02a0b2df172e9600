// PlayerPowerManager: the runner's timed powers — the coin magnet, the jetpack (butterfly wings)
// and boom stick flights, the unicorn ride and the 2x coin multiplier. A pick-up switches a power
// on; the power changes the runner's flags and looks, schedules its own end by name after the
// duration bought in the store, and drains its HUD bar every frame. All clocks are scaled time, so
// pause and the save-me freeze hold them.
//
// Overlaps: the flights and the ride share the runner's flight flags and speed factor. A flight
// outlives the end of any other power (the last flight to end lands the runner), and a power that
// is switched off early (the boom stick ends the magnet and the ride) takes its pending end and
// its HUD bar with it, so that end cannot drop the runner out of a later flight.
#pragma once
#include "engine/object/Behaviour.h"

class PlayerPowerManager : public eng::Behaviour {
public:
    static inline eng::Ref<PlayerPowerManager> instance;

    bool isMagnetEnabled = false;
    /// A flight (jetpack or boom stick) is on: no gravity, obstacles survived, camera follows height.
    bool isJetpackEnabled = false;
    bool isScoreMultiplierEnabled = false;
    /// Set when a flight or ride ends; cleared when the runner lands.
    bool isJetPackJustTurnedOff = false;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<PlayerPowerManager> kDisableMagnet{"DisableMagnet"};
    static constexpr eng::CallName<PlayerPowerManager> kDisableJetPack{"DisableJetPack"};
    static constexpr eng::CallName<PlayerPowerManager> kDisableBoomStick{"DisableBoomStick"};
    static constexpr eng::CallName<PlayerPowerManager> kDisableUnicron{"DisableUnicron"};
    static constexpr eng::CallName<PlayerPowerManager> kDisable_Multiplier{"Disable_Multiplier"};
    static constexpr eng::CallName<PlayerPowerManager> kresetRunAnim{"resetRunAnim"};

    PlayerPowerManager();
    void Awake() override { instance = this; }
    /// The bar step: drains the running powers' HUD bars and shows the 2x badge exactly while on.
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
    /// The letter at `index` of the day's word was picked up.
    void OnAlphabetPick(int index);
    /// Back to the running clip at once.
    void resetRunAnim();

    /// The boom stick flight is on (`isJetpackEnabled` tells any flight, wings or boom stick).
    bool boomStickOn() const { return boomStickOn_; }
    /// The unicorn ride is on.
    bool unicornOn() const { return unicornOn_; }

    /// Each hands frame time / duration to the matching HUD bar (a duration of 0 empties it at once).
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

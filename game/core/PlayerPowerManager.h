// PlayerPowerManager: the runner's timed powers. The flags are read by movement, camera, input and
// the HUD; the powers that switch them on and off arrive with the pick-ups.
#pragma once
#include "engine/object/Behaviour.h"

class PlayerPowerManager : public eng::Behaviour {
public:
    static inline eng::Ref<PlayerPowerManager> instance;

    bool isMagnetEnabled = false;
    bool isJetpackEnabled = false;
    bool isScoreMultiplierEnabled = false;
    /// Set when a flight or ride ends; cleared when the runner lands.
    bool isJetPackJustTurnedOff = false;

    void Awake() override { instance = this; }
    /// Back to the running clip at once.
    void resetRunAnim();
};

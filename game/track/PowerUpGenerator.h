// PowerUpGenerator: decides whether a power-up may be placed. For now it carries the flag that
// allows one power-up on the track at a time; the placement itself joins it with the power-up models.
#pragma once
#include "engine/object/Behaviour.h"

class PowerUpGenerator : public eng::Behaviour {
public:
    static inline eng::Ref<PowerUpGenerator> instance;

    /// True from a placement attempt until something clears it; while true no attempt places anything.
    bool isPowerOnScreen = false;

    /// Registers the instance.
    void Awake() override;
};

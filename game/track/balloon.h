// balloon: bobs up to a height and back down for the object's whole life.
#pragma once
#include "engine/object/Behaviour.h"

class balloon : public eng::Behaviour {
public:
    /// Seconds per half-bob, and before the first.
    float time = 1.0f;
    float delay = 0.0f;
    /// World height the balloon rises to.
    float yPos = 0.0f;

    /// Starts "balloonMove": there and back for ever, linear.
    void Start() override;
};

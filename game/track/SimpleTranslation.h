// SimpleTranslation: a constant drift in world space, per frame and scaled by the frame time, so it
// holds still in the freeze and rides a world shift like everything else.
#pragma once
#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"

class SimpleTranslation : public eng::Behaviour {
public:
    /// Direction of the drift, world space (its length counts too).
    eng::Vec3 direction{0.0f};
    float speed = 1.0f;

    void Update() override;
};

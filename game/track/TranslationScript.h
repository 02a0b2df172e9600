// TranslationScript: a back-and-forth along a straight line through the object's starting place,
// in its parent's x-y plane, at the fixed physics rate. With startFromBeginning the object also
// blinks: hidden at every turn, shown again only at every sixth.
#pragma once
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"

class TranslationScript : public eng::Behaviour {
public:
    /// Speed factor: the offset changes by speed / 300 per physics step.
    float speed = 3.0f;
    bool translate = false;
    /// Degrees in the template; radians with the sign reversed after the start step.
    float angle = 0.0f;
    /// Half-amplitude: the offset at which the motion turns.
    float distance = 1.0f;
    /// Current signed offset along the line.
    float radius = 0.0f;
    /// Current sense, +1 or -1.
    int32_t direction = -1;
    /// Local x and y at the start step: the centre of the motion.
    eng::Vec2 initialPoint{0.0f};
    bool startFromBeginning = false;
    bool randomDirection = true;
    /// Turns made so far.
    int32_t counter = 0;

    void Start() override;
    void FixedUpdate() override;
    /// The offset from initialPoint for the current radius; `point` is not used.
    eng::Vec2 TranslatePoint(eng::Vec2 point) const;

private:
    mutable float cachedAngle_ = 0.0f;
    mutable eng::Vec2 line_{1.0f, 0.0f}; // (cos, sin) of cachedAngle_
};

// RotationScript: a spin about the object's own z axis by a fixed angle per physics step (so its
// pace follows the fixed rate, not the frame rate).
#pragma once
#include "engine/object/Behaviour.h"

class RotationScript : public eng::Behaviour {
public:
    bool rotate = false;
    /// Degrees per physics step.
    float speed = 1.0f;

    void FixedUpdate() override;
};

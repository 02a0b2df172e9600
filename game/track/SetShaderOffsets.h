// SetShaderOffsets: hands the run's world curve to the shader of this object's material. The
// material is shared, so one component bends everything drawn with it; the value is taken once,
// in the start step, not followed afterwards.
#pragma once
#include "engine/object/Behaviour.h"

class SetShaderOffsets : public eng::Behaviour {
public:
    /// Sets "_QOffset" of the renderer's shared material to GameManager's platformCurveAmount.
    void Start() override;
};

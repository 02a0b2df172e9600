// scaler: pulses the object's size to a scale and back, for its whole life.
#pragma once
#include "engine/object/Behaviour.h"

class scaler : public eng::Behaviour {
public:
    /// The size it swells to, on every axis.
    float xyzScale = 1.0f;
    float time = 1.0f;
    float delay = 0.0f;

    /// Starts "scaleAnim": there and back for ever, linear.
    void Start() override;
};

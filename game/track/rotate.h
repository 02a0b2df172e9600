// rotate: a per-frame spin about one of the object's own axes, in degrees per second of game time.
// The first axis switched on wins (x, then y, then z); with none the object stays put.
#pragma once
#include "engine/object/Behaviour.h"

class rotate : public eng::Behaviour {
public:
    bool xAxis = false;
    bool yAxis = false;
    bool zAxis = false;
    bool inverse = false;
    /// Degrees per second.
    float speed = 0.0f;

    void Update() override;
};

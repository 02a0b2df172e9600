// NoticePop: a notice pops in rather than blinking on: each time it is shown it grows from 80 %
// to its full size with a little overshoot.
#pragma once
#include "engine/object/Behaviour.h"

class NoticePop : public eng::Behaviour {
public:
    void OnEnable() override;
};

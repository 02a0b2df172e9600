// DoNotDistroy: keeps its object, with the whole tree it belongs to, through scene loads.
#pragma once
#include "engine/object/Behaviour.h"

class DoNotDistroy : public eng::Behaviour {
public:
    void Start() override;
};

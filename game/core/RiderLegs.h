// RiderLegs: the body parts that hide while the runner rides the unicorn are the legs of
// whichever character the profile selected, known only once the run director has switched that
// one on (in its creation step, so every start step sees it). At its start this finds them under
// the runner's model and hands them to PlayerScript (playerBody1, playerBody2).
#pragma once
#include "engine/object/Behaviour.h"

class RiderLegs : public eng::Behaviour {
public:
    void Start() override;
};

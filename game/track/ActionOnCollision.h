// ActionOnCollision: a small item that swells when the runner's "CoinCollector" sweeps over it,
// vanishes when anything else but the runner or a platform touches it, and five seconds after any
// contact is back, small again. Under an object named "Parent" it never vanishes.
#pragma once
#include "engine/object/Behaviour.h"

class ActionOnCollision : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<ActionOnCollision> kOrignalPos{"OrignalPos"};
    ActionOnCollision();

    /// Starts small: 0.2 on every axis.
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    /// Back on and back to 0.2 over half a second.
    void OrignalPos();
};

// hazelnut: the nut drops from its branch when the "Grower" volume ahead of the runner reaches it.
// The drop is the clip "nut_fall 1" on the nut's own animation player, which is switched off again
// once the nut has landed, so the nut then lies still at no cost.
#pragma once
#include "engine/anim/Animation.h"
#include "engine/object/Behaviour.h"

class hazelnut : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<hazelnut> kDisableAnimation{"DisableAnimation"};
    hazelnut();

    /// A nut on the left is mirrored (its branch then reaches in from the left edge); the player goes on.
    void Start() override;
    /// Drops the nut, unless the runner rides the unicorn.
    void OnTriggerEnter(eng::Collider& other) override;
    /// Switches the animation player off (0.8 s after a drop).
    void DisableAnimation();

private:
    eng::Ref<eng::Animation> anim_;
};

// rainbow: a rainbow that waits switched off, and each time it is switched on rises to a height
// while its clip "move_up" plays; two seconds after reaching the top it sinks back a little,
// shrinks to half size and switches itself off again.
//
// Its animation player is looked up only in the start step, after the first activation, so the
// very first switch-on finds none, says so and does not rise: only later activations do.
#pragma once
#include "engine/anim/Animation.h"
#include "engine/anim/Tween.h"
#include "engine/object/Behaviour.h"

class rainbow : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<rainbow> kCompleted{"Completed"};
    static constexpr eng::CallName<rainbow> kResetPosScale{"ResetPosScale"};
    rainbow();

    /// World height it rises to.
    float moveUpPosition = 0.0f;
    float time = 1.0f;
    float delay = 0.0f;
    /// The object's own animation player, found in the start step.
    eng::Ref<eng::Animation> anim;

    /// Prepares "rainbowMove", which calls Completed at the top.
    void Awake() override;
    /// Rises and plays "move_up" (once the animation player is known).
    void OnEnable() override;
    /// Finds the animation player, sets the local height to 71 and switches the object off.
    void Start() override;
    /// At the top: "ResetPosScale" two seconds later.
    void Completed();
    /// Down by 3, half size, switched off.
    void ResetPosScale();

private:
    eng::TweenParams rise_;
};

// PlayerAnimationController: the runner's clip vocabulary and the back-to-running call that every
// jump, roll, lane change and flight end schedules by name ("PlayRunAnimation").
#pragma once
#include "engine/anim/Animation.h"
#include "engine/object/Behaviour.h"

class PlayerAnimationController : public eng::Behaviour {
public:
    static inline eng::Ref<PlayerAnimationController> instance;
    eng::Ref<eng::Animation> _animation;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<PlayerAnimationController> kPlayRunAnimation{"PlayRunAnimation"};
    static constexpr eng::CallName<PlayerAnimationController> kOnMagnetDisable{"OnMagnetDisable"};

    PlayerAnimationController();
    void Awake() override;

    /// Clears the roll, then (only while playing) picks the running clip: magnet, flight, plain.
    void PlayRunAnimation();
    /// The magnet ended: back to "run_new" unless flying.
    void OnMagnetDisable();
};

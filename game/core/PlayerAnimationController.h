// PlayerAnimationController: the runner's clip vocabulary and the back-to-running call that every
// jump, roll, lane change and flight end schedules by name ("PlayRunAnimation"). At the run's end
// it plays the death.
#pragma once
#include <functional>

#include "engine/anim/Animation.h"
#include "engine/object/Behaviour.h"
#include "game/core/RunEvents.h"

class PlayerAnimationController : public eng::Behaviour, public RunListener {
public:
    static inline eng::Ref<PlayerAnimationController> instance;
    eng::Ref<eng::Animation> _animation;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<PlayerAnimationController> kPlayRunAnimation{"PlayRunAnimation"};
    static constexpr eng::CallName<PlayerAnimationController> kOnMagnetDisable{"OnMagnetDisable"};
    /// The runner's own part of getting back to running, done first by PlayRunAnimation (her roll is
    /// over); the runner sets it.
    std::function<void()> onBackToRunning;

    PlayerAnimationController();
    void Awake() override;
    /// The run is over: "die_new".
    void OnRunEvent(const RunEvent& event) override;

    /// onBackToRunning (the roll is over), then (only while playing) picks the running clip:
    /// magnet, flight, plain.
    void PlayRunAnimation();
    /// The magnet ended: back to "run_new" unless flying.
    void OnMagnetDisable();
};

// growing_objects: a plant that waits at size zero and shoots up, with a bounce, when the volume
// tagged "Grower" (carried ahead of the runner) reaches it. It shrinks only in its start step, so a
// plant that has grown once stays grown.
#pragma once
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"

class growing_objects : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<growing_objects> kSoundAgain{"SoundAgain"};
    growing_objects();

    /// Grow time (0 is taken as 1 s) and delay.
    float time = 1.0f;
    float delay = 0.0f;
    /// The local scale at the start step: the size it grows back to.
    eng::Vec3 initialScale{1.0f};
    /// Whether the grow sound may play now.
    bool playSound = true;

    /// Remembers the size, shrinks to nothing and prepares "growAnim".
    void Start() override;
    /// Grows when the "Grower" arrives, unless the runner rides the unicorn.
    void OnTriggerEnter(eng::Collider& other) override;
    /// The sound may play again (a second after it played).
    void SoundAgain();

private:
    eng::TweenParams grow_;
};

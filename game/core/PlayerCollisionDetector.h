// PlayerCollisionDetector: what the runner's trigger entries mean. Every track object says what it
// is by its tag; obstacles end the run unless the runner's pose survives them, coins, gems and
// candies count and go back to their pools, pick-ups start powers and are removed, a flank hit sends
// the runner back to the lane it came from.
//
// Who survives what:
//   tag                          on foot   rolling   flying    on the unicorn
//   "Train", "SmallBarigade"     fatal     fatal     survives  fatal
//   "LargeBarigade"              fatal     survives  survives  fatal
//   "Stair"                      fatal     fatal     fatal     fatal (its stairs were swept away)
//   "Mushroom", runner grounded  fatal     fatal     survives  ignored
//   "Mushroom", runner in air    bounce    bounce    bounce    ignored
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/anim/Tween.h"
#include "engine/object/Behaviour.h"
#include "engine/time/Routine.h"

namespace eng {
class AudioSource;
}

class PlayerCollisionDetector : public eng::Behaviour {
public:
    /// Scene reference kept for the content; nothing plays it.
    eng::Ref<eng::GameObject> flyParticles;
    /// Pick-ups of this run, for the objective chain: score boosters, magnets, boom sticks.
    int32_t _BoostPower = 0;
    int32_t _Magnets = 0;
    int32_t BoomStick = 0;
    /// The rainbow's grow from nothing to full size, prepared in the start step.
    eng::TweenParams hashScale;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<PlayerCollisionDetector> kDestroyStairs{"DestroyStairs"};
    static constexpr eng::CallName<PlayerCollisionDetector> kSetJugPowerUpFalse{"SetJugPowerUpFalse"};

    PlayerCollisionDetector();
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

    /// Destroys every stairway on the track (the unicorn cannot climb them).
    void DestroyStairs();
    /// Switches `object` back on 2 s of game time later (a stair coin comes back).
    eng::Routine SetCoinActive(eng::Ref<eng::GameObject> object);
    /// Reports this run's pick-up count of the current objective's kind (magnets, boom sticks or
    /// score boosters) to the objective chain.
    void ObjectiveCheck();
    /// The jug's high jump is over.
    void SetJugPowerUpFalse();

    /// A letter object's index in the day's word, read from its name; false for a name that is not
    /// a plain decimal number.
    static bool LetterIndex(std::string_view name, int32_t& index);

private:
    void Fatal();
};

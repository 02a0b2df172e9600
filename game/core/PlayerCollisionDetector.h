// PlayerCollisionDetector: what the runner's trigger entries mean. Every track object says what it
// is by its tag, and one row of a table (Touches) says what that tag does: whether it ends the run
// unless the runner's pose survives it, what it counts, which pick-up it is for the run's listeners
// (RunEvents), the sound it makes, and whether the object goes back to its pool, comes back later,
// goes back to whoever placed it or is destroyed; a row's own handler does what is particular to it
// (starting a power, the bounce, the rainbow). A new pick-up is one row and its handler.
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
#include <optional>
#include <span>
#include <string_view>

#include "engine/anim/Tween.h"
#include "engine/object/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/core/RunEvents.h"
#include "game/core/RunSounds.h"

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

    /// What a touched object counts: a coin (2 under the multiplier), a gem, or a pick-up of its power.
    enum class Tally : uint8_t { Nothing, Coin, Gem, Magnet, Booster, BoomStick };
    /// What becomes of the touched object.
    enum class Removal : uint8_t {
        Stays,        // an obstacle, a flank
        BackToPool,   // switched off: its pool may hand it out again
        BackLater,    // switched off, and on again where it was 2 s of game time later
        BackToPlacer, // a power-up: handed back to the generator that placed it
        BackToWord,   // a letter: handed back to the day's word
        Destroyed,
    };
    /// Poses in which an obstacle is no danger.
    enum Survivors : uint8_t { NoPose = 0, Flying = 1, Rolling = 2 };

    /// One tag's row.
    struct Touch {
        std::string_view tag;
        /// An obstacle: fatal unless the runner is in one of `survivedBy`'s poses (or its handler
        /// decides otherwise).
        bool hazard = false;
        uint8_t survivedBy = NoPose;
        /// A pick-up: the kind the run's listeners hear of, and what it counts.
        std::optional<PickUpKind> pickUp;
        Tally tally = Tally::Nothing;
        std::optional<RunSound> sound;
        Removal removal = Removal::Stays;
        /// What is particular to the row, run before the count; for a pick-up it may set the
        /// event's count (a letter's place) and returns false when the object counts for nothing.
        /// For an obstacle it returns true when the pose rule is to decide.
        bool (PlayerCollisionDetector::*handle)(eng::GameObject& touched, int32_t& count) = nullptr;
    };
    /// Every tag the runner reacts to; any other tag does nothing.
    static std::span<const Touch> Touches();
    /// The row for `tag` (exact, case-sensitive), or nullptr.
    static const Touch* TouchFor(std::string_view tag);

    PlayerCollisionDetector();
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

    /// Destroys every stairway on the track (the unicorn cannot climb them).
    void DestroyStairs();
    /// Switches `object` back on 2 s of game time later (a stair coin comes back).
    eng::Routine SetCoinActive(eng::Ref<eng::GameObject> object);
    /// The jug's high jump is over.
    void SetJugPowerUpFalse();

    /// A letter object's index in the day's word, read from its name; false for a name that is not
    /// a plain decimal number.
    static bool LetterIndex(std::string_view name, int32_t& index);

private:
    void Fatal();
    /// The run's total of `tally` after adding this touch.
    int32_t Count(Tally tally);
    void Remove(eng::GameObject& touched, Removal removal);

    // The rows' handlers.
    bool Mushroom(eng::GameObject& touched, int32_t& count);
    bool Flank(eng::GameObject& touched, int32_t& count);
    bool StairCoin(eng::GameObject& touched, int32_t& count);
    bool Magnet(eng::GameObject& touched, int32_t& count);
    bool Multiplier(eng::GameObject& touched, int32_t& count);
    bool Wings(eng::GameObject& touched, int32_t& count);
    bool Broom(eng::GameObject& touched, int32_t& count);
    bool Unicorn(eng::GameObject& touched, int32_t& count);
    bool Rainbow(eng::GameObject& touched, int32_t& count);
    bool Letter(eng::GameObject& touched, int32_t& count);
};

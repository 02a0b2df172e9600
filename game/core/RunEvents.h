// RunEvents: what happens in a run, told to whoever listens. The run's own code (the director, the
// collision dispatch, the powers) says what happened and reads nothing of who cares: the HUD, the
// objectives, the missions, the daily word and the runner's clips listen, each for what it shows or
// keeps. A listener is a component; it is forgotten when it is destroyed, so a scene that goes away
// takes its listeners with it.
//
// Everything runs on the game loop; an event is told to the listeners in the order they began to
// listen, before Raise returns.
#pragma once
#include <cstdint>

namespace eng {
class GameObject;
class Object;
} // namespace eng

/// What the runner took, by what it is (several tags can be one kind: the candies).
enum class PickUpKind : uint8_t {
    Coin,       // a coin, also one on the stairs; counts 2 under the multiplier
    Gem,        // a gem; counts as a gem
    Candy,      // a chocolate, sweet or wrapped candy; counts as a gem
    Letter,     // a letter of the day's word
    Magnet,     // the coin magnet
    Multiplier, // the 2x score booster
    Wings,      // the butterfly wings (the jetpack)
    BoomStick,  // the boom stick
    Unicorn,    // the unicorn
    Rainbow,    // the rainbow bridge
};

/// The timed powers.
enum class RunPower : uint8_t { Magnet, Wings, BoomStick, Unicorn, Multiplier };

struct RunEvent {
    enum class Kind : uint8_t {
        Started,  // the first touch: the run is live
        PickedUp, // `pickUp` was taken; `count` as below
        FatalHit, // the runner hit what ends the run unless she is revived: time stands still
        PowerOn,  // `power` began, or began again with its full time
        PowerOff, // `power` ended
        Ended,    // the player declined the revive: the run is over, its counters final but the score
    };
    Kind kind = Kind::Started;
    PickUpKind pickUp = PickUpKind::Coin;
    RunPower power = RunPower::Magnet;
    /// For a pick-up: the run's total of what it counts after it (coins for a coin; gems for a gem
    /// or a candy; pick-ups of that power for a magnet, a booster or a boom stick), or the letter's
    /// place in the word; 0 for what counts nothing.
    int32_t count = 0;

    static RunEvent Of(Kind kind) { return RunEvent{kind}; }
    static RunEvent Picked(PickUpKind what, int32_t count) { return RunEvent{Kind::PickedUp, what, RunPower::Magnet, count}; }
    static RunEvent Power(Kind onOrOff, RunPower power) { return RunEvent{onOrOff, PickUpKind::Coin, power, 0}; }
};

class RunListener {
public:
    virtual void OnRunEvent(const RunEvent& event) = 0;

protected:
    ~RunListener() = default;
};

namespace RunEvents {
/// `listener` hears every event from now on, for as long as `owner` (the component it is) lives.
/// Listening twice changes nothing.
void Listen(const eng::Object& owner, RunListener& listener);
/// `listener` hears no more.
void Forget(RunListener& listener);
/// Tells every living listener.
void Raise(const RunEvent& event);
/// No one listens any more (a process restart; tests).
void ForgetAll();
} // namespace RunEvents

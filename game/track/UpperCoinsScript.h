// UpperCoinsScript: lays the coin trail of a flight — a line of pooled coins at flight height
// ahead of the runner, switching lanes every ten coins. The trail is a routine that whoever starts
// the flight runs; it lays one coin per frame at most and goes on until its count is reached, also
// after the flight has ended.
#pragma once
#include "engine/object/Behaviour.h"
#include "engine/time/Routine.h"

class UpperCoinsScript : public eng::Behaviour {
public:
    static inline eng::Ref<UpperCoinsScript> instance;

    /// How far ahead of the runner the trail begins, before the first coin's gap.
    static constexpr float kTrailLead = 100.0f;

    void Awake() override { instance = this; }
    /// The trail, to be started as a routine (on the power-up manager). Sets
    /// GameManager.numberOfUpperCoins from the bought flight duration.
    eng::Routine CreateJetpackCoins();
    /// The lane x for the next ten coins after a group at `x` (x = 0 is the middle lane): from an
    /// outer lane the middle half the time, else either outer lane; from the middle an outer lane.
    static float getCoinXPos(float x);
    /// Coins in the trail of a flight bought for `seconds`: whole seconds × 2.9 plus the seconds.
    static int TrailLength(float seconds);
};

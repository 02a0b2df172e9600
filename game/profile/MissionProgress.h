// MissionProgress: watches a run (its counters in RunState, and the runner) and reports what it
// counts to the missions panel: coins, the final score, jumps, slides and power pick-ups. It reports a count only when it changes, and the
// panel ticks a box only when the active mission's amount is reached (Missions::ReportCount).
//   coins            "Coins" + "Collect"       the run's coin count, as it grows
//   final score      "Points" + "Score"        once the game-over screen shows it
//   jumps            "Times" + "Jump"          take-offs from the ground
//   slides           "Times" + "Slide"         rolls begun
//   coin magnets     "Coin Magnets" + "Pick Up" magnets picked
//   flights          "JetPack" + "Pick Up"     wings or boom stick taking the runner up
//   multipliers      "2x" + "Pick Up"          score boosters picked
#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "game/core/RunEvents.h"

class MissionProgress : public eng::Behaviour, public RunListener {
public:
    int32_t coins = 0, jumps = 0, slides = 0, flights = 0, magnets = 0, boosters = 0;
    bool scoreReported = false;

    /// Listens to the run for its magnet and score-booster pick-ups.
    void Awake() override;
    void Update() override;
    void OnRunEvent(const RunEvent& event) override;

private:
    bool wasGrounded_ = false, wasRolling_ = false, wasFlying_ = false;
    int32_t magnetsTaken_ = 0, boostersTaken_ = 0; // as the run told them; reported in the frame step
};

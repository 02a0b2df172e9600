// DailyWordRunCue: at the run's start the daily word's panel becomes the bare letter row, parked
// above the screen (daily_challenge_check::CallStart), once the panel's own start has run.
#pragma once
#include "engine/object/Behaviour.h"

class DailyWordRunCue : public eng::Behaviour {
public:
    void Start() override;
};

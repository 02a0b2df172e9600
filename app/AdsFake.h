// AdsFake: the advertising SDK of headless sessions and tests. Every request loads at once when
// fill is on and fails at once when it is off; a script (`ads reward`, `ads close`) or a test plays
// the viewer. Nothing is drawn: the dump's `ads` key shows what would be on screen.
#pragma once
#include "game/ads/AdsModel.h"

class AdsFake : public AdsModel {
public:
    AdsFake() : AdsModel(0.0) {}
};

// StatisticsRefresh: the statistics screen reads its numbers from the store each time it opens
// (a run may have ended since the menu loaded).
#pragma once
#include "engine/object/Behaviour.h"

class stats;

class StatisticsRefresh : public eng::Behaviour {
public:
    eng::Ref<stats> source;
    void OnEnable() override;
};

#include "game/profile/StatisticsRefresh.h"

#include "game/profile/stats.h"

void StatisticsRefresh::OnEnable() {
    if (stats* s = source.Get()) s->UpdateStats();
}

#include "game/core/RunState.h"

#include <climits>
#include <cmath>

int32_t RunState::DistanceFor(double z) {
    const double d = std::trunc(z - 2.0);
    return d <= 0.0 ? 0 : d >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(d);
}

int32_t RunState::FinalScore(int32_t distance, int32_t coins, int32_t gems) {
    return static_cast<int32_t>(static_cast<uint32_t>(distance) + static_cast<uint32_t>(coins) * 10u + static_cast<uint32_t>(gems) * 20u);
}

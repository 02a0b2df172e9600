#include "game/track/ObjectPoolingBounds.h"

#include <algorithm>

#include "game/track/BlockScript.h"

std::array<size_t, kPoolCount> MostOutAtOnce(std::span<const BlockData> blocks) {
    const auto& fields = ObjectPoolingManager::Fields();
    std::array<size_t, kPoolCount> most{};
    for (const BlockData& b : blocks) {
        std::array<size_t, kPoolCount> out{};
        for (const auto& lane : b.lanes)
            for (ItemType kind : lane)
                for (const auto pool : BlockScript::PoolsFor(kind))
                    for (size_t f = 0; f < fields.size(); ++f) out[f] += pool == fields[f].member;
        const size_t coins = static_cast<size_t>(b.rows()) * kMostCoinsInRow;
        for (size_t f = 0; f < fields.size(); ++f) {
            if (fields[f].feed == PoolFeed::CoinRows) out[f] = coins;
            most[f] = std::max(most[f], out[f]);
        }
    }
    for (size_t& m : most) m *= kBlocksOut;
    return most;
}

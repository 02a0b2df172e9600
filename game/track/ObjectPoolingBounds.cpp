/*
 * Sizes the pools from the blocks alone: each block's demand is counted pool by pool, the largest
 * demand of a single block is kept per pool, and that is scaled by the blocks out at once.
 */
#include "game/track/ObjectPoolingBounds.h"

#include <algorithm>

#include "game/track/BlockScript.h"
#include "game/track/ObjectPoolingManager.h"

std::array<size_t, 18> MostOutAtOnce(std::span<const BlockData> blocks) {
    const auto& fields = ObjectPoolingManager::Fields();
    std::array<size_t, 18> most{};
    for (const BlockData& b : blocks) {
        std::array<size_t, 18> cells{};
        for (const auto& lane : b.lanes)
            for (ItemType kind : lane)
                for (const auto pool : BlockScript::PoolsFor(kind))
                    for (size_t f = 0; f < fields.size(); ++f) cells[f] += pool == fields[f].member;
        // A block of 10 rows gives 40 here, and 240 after the final scaling by six.
        const size_t coins = static_cast<size_t>(b.rows()) * kMostCoinsInRow;
        for (size_t f = 0; f < fields.size(); ++f) {
            // Coins and gems go by row, so this replaces anything the cell scan counted for them.
            const auto member = fields[f].member;
            if (member == &ObjectPoolingManager::coinPool || member == &ObjectPoolingManager::gemPool) cells[f] = coins;
            most[f] = std::max(most[f], cells[f]);
        }
    }
    for (size_t& m : most) m *= kBlocksOut;
    return most;
}

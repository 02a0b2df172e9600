#include "game/track/BlockManager.h"

#include <stdexcept>
#include <string>

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/ui/GamePlayGUI.h"

void BlockManager::Awake() {
    instance = this;
    blockContainer = &eng::GameObject::Create("All Blocks");
}

std::pair<int32_t, int32_t> BlockManager::RangeForScore(int32_t score, int32_t length) {
    const int32_t third = length / 3;
    if (score <= 1000) return {0, third};
    if (score <= 3000) return {third, 2 * third};
    return {2 * third, length};
}

const eng::Prefab& BlockManager::Choose() {
    if (!testBlocks.empty()) {
        const auto n = static_cast<int32_t>(testBlocks.size());
        if (count < 0 || count >= n) count = 0;
        const int32_t at = count;
        count = (count + 1) % n;
        const eng::Prefab* chosen = testBlocks[static_cast<size_t>(at)];
        if (!chosen) throw std::runtime_error("BlockManager: test block " + std::to_string(at) + " is missing");
        return *chosen;
    }
    if (isFirstBlock) {
        isFirstBlock = false;
        if (!firstBlock) throw std::runtime_error("BlockManager: the first block is missing");
        return *firstBlock;
    }
    if (blockPrefabs.empty()) throw std::runtime_error("BlockManager has no block templates to choose from");
    const auto [from, to] = RangeForScore(GamePlayGUI::instance->score, static_cast<int32_t>(blockPrefabs.size()));
    // An empty range (fewer than three templates) yields its lower bound.
    const int32_t index = eng::Random::Range(from, to);
    const eng::Prefab* chosen = blockPrefabs[static_cast<size_t>(index)];
    if (!chosen) throw std::runtime_error("BlockManager: block template " + std::to_string(index) + " is missing");
    return *chosen;
}

eng::GameObject& BlockManager::GenerateBlock(eng::GameObject& pos) {
    return eng::Instantiate(Choose(), pos.transform().position(), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f), &blockContainer->transform());
}

#include "game/track/BlockManager.h"

#include <stdexcept>
#include <string>

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/core/RunState.h"

// Added after the template's own components, so it starts after all of them: by then the block is
// laid out and only waits to be chosen again.
class BlockLaidOut final : public eng::Behaviour {
public:
    // Compared by address in GenerateBlock, so it must be the very template the block was made
    // from.
    const eng::Prefab* from = nullptr;
    void Start() override {
        if (BlockManager* manager = BlockManager::instance.Get()) manager->KeepAside(from, gameObject());
        else eng::Destroy(&gameObject());
    }
};

void BlockManager::Awake() {
    instance = this;
    blockContainer = &eng::GameObject::Create("All Blocks");
}

std::pair<int32_t, int32_t> BlockManager::RangeForScore(int32_t score, int32_t length) {
    // Upper bounds are exclusive and the last range takes the remainder: 11 templates split into
    // 0-2, 3-5 and 6-10. A score of exactly 1000 still draws from the first range.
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
    const auto [from, to] = RangeForScore(RunState::instance->score, static_cast<int32_t>(blockPrefabs.size()));
    // An empty range (fewer than three templates) yields its lower bound.
    const int32_t index = eng::Random::Range(from, to);
    const eng::Prefab* chosen = blockPrefabs[static_cast<size_t>(index)];
    if (!chosen) throw std::runtime_error("BlockManager: block template " + std::to_string(index) + " is missing");
    return *chosen;
}

eng::GameObject& BlockManager::GenerateBlock(eng::GameObject& pos) {
    const eng::Prefab& chosen = Choose();
    const eng::Vec3 at = pos.transform().position();
    for (size_t i = 0; i < spare_.size(); ++i) {
        if (spare_[i].from != &chosen) continue;
        eng::GameObject* block = spare_[i].block.Get();
        // Removed before use, so the same block cannot be handed out twice before its marker
        // returns it.
        spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!block) {
            // Erasing moved the next entry into this slot. At index 0 the unsigned value wraps,
            // and the loop's increment brings it back to 0.
            --i;
            continue;
        }
        block->transform().SetPosition(at);
        // In the order a new copy's components would queue: the template's, then the marker.
        for (const auto& c : block->components()) c->RestartNextFrame();
        return *block;
    }
    eng::GameObject& made = eng::Instantiate(chosen, at, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f), &blockContainer->transform());
    made.AddComponent<BlockLaidOut>().from = &chosen;
    return made;
}

void BlockManager::KeepAside(const eng::Prefab* from, eng::GameObject& block) { spare_.push_back({from, &block}); }

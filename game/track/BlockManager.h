// BlockManager: chooses the block laid on each platform as it is placed. The normal templates come
// in three thirds of rising difficulty, picked by the run's score; a run always opens with the
// gentle first block, and a list of test blocks, when set, replaces the choice altogether.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Prefab.h"

class BlockManager : public eng::Behaviour {
public:
    static inline eng::Ref<BlockManager> instance;

    /// The block every run opens with; set by the scene.
    const eng::Prefab* firstBlock = nullptr;
    /// The normal templates, easiest third first; the last third also takes the remainder of L / 3.
    std::vector<const eng::Prefab*> blockPrefabs;
    /// When not empty, laid in this order over and over instead of the normal choice.
    std::vector<const eng::Prefab*> testBlocks;
    /// "All Blocks", made in the creation step: every block is made under it.
    eng::Ref<eng::GameObject> blockContainer;
    /// Next entry of testBlocks.
    int32_t count = 0;
    /// Whether the next normal choice is the run's first block.
    bool isFirstBlock = true;

    /// Registers the instance and makes the container.
    void Awake() override;
    /// Lays a block at the world position of platform root `pos`, unrotated, under "All Blocks";
    /// returns the new block object.
    eng::GameObject& GenerateBlock(eng::GameObject& pos);

    /// The index range [first, last) of blockPrefabs a score picks from, with `length` templates:
    /// up to 1000 the first third, up to 3000 the second, above that the rest.
    static std::pair<int32_t, int32_t> RangeForScore(int32_t score, int32_t length);

private:
    const eng::Prefab& Choose();
};

// BlockManager: chooses the block laid on each platform as it is placed. The normal templates come
// in three thirds of rising difficulty, picked by the run's score; a run always opens with the
// gentle first block, and a list of test blocks, when set, replaces the choice altogether.
// A block object has nothing left to do once its start step has laid the items out (they belong
// to their pools), so it is kept aside then and laid again the next time its template is chosen:
// a run of any length makes no block object once every template has been laid.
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
    /// returns the block object: a new copy of the chosen template, or a spare one of it whose
    /// components start again at the next start pass, just as a new copy's would.
    eng::GameObject& GenerateBlock(eng::GameObject& pos);
    /// Block objects laid out and waiting to be laid again.
    size_t spareCount() const { return spare_.size(); }

    /// The index range [first, last) of blockPrefabs a score picks from, with `length` templates:
    /// up to 1000 the first third, up to 3000 the second, above that the rest.
    static std::pair<int32_t, int32_t> RangeForScore(int32_t score, int32_t length);

private:
    friend class BlockLaidOut;
    struct Spare {
        const eng::Prefab* from;
        eng::Ref<eng::GameObject> block;
    };
    std::vector<Spare> spare_;

    const eng::Prefab& Choose();
    void KeepAside(const eng::Prefab* from, eng::GameObject& block);
};

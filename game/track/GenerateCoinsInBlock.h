// GenerateCoinsInBlock: the coin and gem rows of one block, laid once in the block's start step
// from the lanes the block was actually laid with (after its mirroring). Each row of the block
// may get one short straight row of pick-ups in one lane, on a free cell, at the runner's height
// along the ground. A row is only laid where the runner can take all of it and still get through:
// never across an item or into the next one, never where a stairway climbs over it, and never
// where a lane closed just ahead leaves no way out one lane over.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "game/track/ItemType.h"

class BlockScript;

class GenerateCoinsInBlock : public eng::Behaviour {
public:
    /// The BlockScript on the same object; found in the start step.
    eng::Ref<BlockScript> myBlockScript;
    /// The block's lanes as laid (taken in the start step, so after any mirroring), row 0 first.
    std::vector<ItemType> leftLaneItem;
    std::vector<ItemType> centerLaneItem;
    std::vector<ItemType> rightLaneItem;

    /// Along z from a row's item position to its first pick-up.
    static constexpr float kRowLead = 3.0f;
    /// One row in this many is left out, so the track is not a solid line of coins.
    static constexpr float kDropChance = 0.1f;

    /// Takes the lanes from the BlockScript (which must have laid the block already), then lays
    /// the rows.
    void Start() override;
    /// One pass over the block's rows: a random lane for each, a row there when the cell allows.
    void GenerateCoins();
    /// One row of three or four coins (two rows in three) or gems, in lane `laneIndex` (0 left,
    /// 1 centre, 2 right) from block row `positionIndex`; one call in ten lays nothing.
    void GenerateCoins(int32_t laneIndex, int32_t positionIndex);

    /// Whether a row may start in row `p` of lane `lane` of a block laid with these lanes (see the
    /// file comment). Shared with the tests that hold it against the shipped blocks.
    static bool RowFits(const std::vector<ItemType>& left, const std::vector<ItemType>& centre,
                        const std::vector<ItemType>& right, int32_t lane, int32_t p);

private:
    bool Fits(int32_t laneIndex, int32_t p) const;
};

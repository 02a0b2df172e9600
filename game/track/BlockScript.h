// BlockScript: one block of lane items, as laid on a platform. The three lane arrays describe the
// block row by row; in its start step the block flips itself left to right half of the time and
// takes every item from its pool. Afterwards the block object does nothing: the items belong to
// their pools and go back to them on their own once passed. A block laid again starts from its
// template's lanes, whatever its last mirroring was.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "game/track/ItemType.h"
#include "game/track/ObjectPoolingManager.h"

class BlockScript : public eng::Behaviour {
public:
    /// A pool field of ObjectPoolingManager.
    using PoolField = eng::Ref<ObjectPooling> ObjectPoolingManager::*;

    /// Cells of the left lane, row 0 first; the three arrays have the same length (2 or more).
    std::vector<ItemType> leftLaneItem;
    std::vector<ItemType> centerLaneItem;
    std::vector<ItemType> rightLaneItem;
    /// From the block's origin to row 0, along z.
    float initialTrainGap = 20.0f;
    /// From one row to the next, along z.
    float trainLength = 20.0f;

    /// Mirrors the block with even odds, then lays it out.
    void Start() override;
    /// Lays the left, centre and right lanes, in that order.
    void PopulateBlocks();
    /// Lays the cells of one lane (0 left, 1 centre, 2 right), row 0 first.
    void PopulateAColumn(const std::vector<ItemType>& data, int32_t lanePos);

    // Each places one item in row `i` of lane `lanePos`.
    void CreateMushroom(int32_t i, int32_t lanePos);
    void CreateFlowerArch(int32_t i, int32_t lanePos);
    void CreateLargeTree(int32_t i, int32_t lanePos);
    void CreateSmallTree(int32_t i, int32_t lanePos);
    void CreateLargeFlower(int32_t i, int32_t lanePos);
    void CreateMediumFlower(int32_t i, int32_t lanePos);
    void CreateSmallFlower(int32_t i, int32_t lanePos);
    void CreateStairs(int32_t i, int32_t lanePos);
    void CreateBox(int32_t i, int32_t lanePos);
    void CreateStone(int32_t i, int32_t lanePos);
    void CreateNut(int32_t i, int32_t lanePos);
    /// No cell kind asks for a rainbow; kept for layouts that place one by hand.
    void CreateRainbow(int32_t i, int32_t lanePos);
    /// A kind added after the first thirteen needs no operation of its own: its row names this one.
    template <ItemType Kind> void PlaceOwnKind(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, Kind); }

    /// Every pool a cell of `kind` may take its item from (none for None and MediumTree), so that
    /// tools can see all the shapes a cell may come out as.
    static std::vector<PoolField> PoolsFor(ItemType kind);

private:
    struct Kind;
    /// `kind`'s row of ITEM_TYPES.
    static const Kind& KindOf(ItemType kind);

    bool mirrored_ = false;
    /// Row `i` of lane `lanePos`, from the pool a cell of `kind` draws.
    void PlaceKind(int32_t i, int32_t lanePos, ItemType kind);
    /// What a cell of None or MediumTree places: nothing.
    void LeaveEmpty(int32_t i, int32_t lanePos);
    void Place(int32_t i, int32_t lanePos, PoolField pool);
};

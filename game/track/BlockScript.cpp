/*
 * Turns three arrays of cell kinds into items standing on the track. Start settles the mirroring
 * and PopulateBlocks walks the lanes; a cell that holds an item goes through its Create method to
 * PlaceKind, which picks a pool from a fixed table, and Place takes the item out and positions it.
 * The lane arrays are swapped in place, so GenerateCoinsInBlock, which copies them in its own
 * start step, sees the block as laid and has to start after this one. The GameManager and
 * ObjectPoolingManager instances must exist by then.
 */
#include "game/track/BlockScript.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"

using M = ObjectPoolingManager;

void BlockScript::Start() {
    // A block laid again still holds its lanes as they were last laid, so this swap undoes the
    // previous mirroring and the new draw is relative to the template. Lanes Box and Nut, once
    // mirrored to Nut and Box, are Box and Nut again here.
    if (mirrored_) std::swap(leftLaneItem, rightLaneItem);
    // The same template reads as two different blocks, which doubles the variety for free.
    mirrored_ = eng::Random::Value() < 0.5f;
    if (mirrored_) std::swap(leftLaneItem, rightLaneItem);
    PopulateBlocks();
}

void BlockScript::PopulateBlocks() {
    PopulateAColumn(leftLaneItem, 0);
    PopulateAColumn(centerLaneItem, 1);
    PopulateAColumn(rightLaneItem, 2);
}

void BlockScript::PopulateAColumn(const std::vector<ItemType>& data, int32_t lanePos) {
    for (size_t row = 0; row < data.size(); ++row) {
        const auto i = static_cast<int32_t>(row);
        switch (data[row]) {
        case ItemType::Mushroom: CreateMushroom(i, lanePos); break;
        case ItemType::FlowerArch: CreateFlowerArch(i, lanePos); break;
        case ItemType::LargeTree: CreateLargeTree(i, lanePos); break;
        case ItemType::SmallTree: CreateSmallTree(i, lanePos); break;
        case ItemType::FlowerLarge: CreateLargeFlower(i, lanePos); break;
        case ItemType::FlowerMedium: CreateMediumFlower(i, lanePos); break;
        case ItemType::FlowerSmall: CreateSmallFlower(i, lanePos); break;
        case ItemType::Stairs: CreateStairs(i, lanePos); break;
        case ItemType::Box: CreateBox(i, lanePos); break;
        case ItemType::Stone: CreateStone(i, lanePos); break;
        case ItemType::Nut: CreateNut(i, lanePos); break;
        case ItemType::None:
        case ItemType::MediumTree: break; // no item of its own
        }
    }
}

namespace {
// Where each kind's item comes from. A kind with several looks draws r in [0, outOf) and takes the
// first choice whose `upTo` is at least r; a kind with one pool draws nothing, so the sequence of
// random numbers depends only on the kinds that really choose.
struct Choice {
    int32_t upTo;
    BlockScript::PoolField pool;
};
// Choices stand in rising order of upTo, and the last upTo must be outOf - 1, or the highest draws
// would match nothing and leave the cell bare. An empty list marks a kind that lays nothing.
struct Pools {
    int32_t outOf = 1;
    std::vector<Choice> choices;
};

const Pools& PoolsOf(ItemType kind) {
    // Built once, on the first call, and indexed by the enum's value, so every kind's value must
    // stay below the size of kItemTypeNames. Slots not filled here keep their empty choices.
    static const std::array<Pools, kItemTypeNames.size()> table = [] {
        std::array<Pools, kItemTypeNames.size()> t{};
        auto one = [&](ItemType k, BlockScript::PoolField f) { t[static_cast<size_t>(k)] = {1, {{0, f}}}; };
        // Two red looks and a green one, a third each.
        t[static_cast<size_t>(ItemType::Mushroom)] = {6, {{1, &M::redMushroomPool1}, {3, &M::redMushroomPool2}, {5, &M::greenMushroomPool}}};
        one(ItemType::FlowerArch, &M::flowerArchPool);
        one(ItemType::LargeTree, &M::largePalmTreePool);
        one(ItemType::SmallTree, &M::smallTreePool);
        one(ItemType::FlowerLarge, &M::largeFlowerPool);
        one(ItemType::FlowerMedium, &M::mediumFlowerPool);
        one(ItemType::FlowerSmall, &M::smallFlowerPool);
        // A stairway cell is sometimes only a crate (6 in 20), so a lane the player learnt to
        // leave may turn out to be a jump.
        t[static_cast<size_t>(ItemType::Stairs)] = {
            20, {{0, &M::woodBox}, {4, &M::stairsBoth}, {9, &M::stairsLong}, {14, &M::stairsNormal}, {19, &M::woodBox}}};
        one(ItemType::Box, &M::woodBox);
        one(ItemType::Stone, &M::stonePool);
        one(ItemType::Nut, &M::nutPool);
        return t;
    }();
    return table[static_cast<size_t>(kind)];
}
} // namespace

void BlockScript::Place(int32_t i, int32_t lanePos, PoolField pool) {
    // Lane offset and row distance are added to the block's own position, and the height is the
    // block's. With both gaps at their default of 20, row 0 lies 20 ahead of the block's origin
    // and row 2 lies 20 + 2 * 20 = 60 ahead.
    const eng::Vec3 at = transform().position() +
                         eng::Vec3(GameManager::instance->LaneX(lanePos), 0.0f, initialTrainGap + trainLength * static_cast<float>(i));
    eng::Ref<eng::GameObject> item = ((*ObjectPoolingManager::instance).*pool)->GetObject();
    // The position is set before the item is switched on, so whatever runs on activation finds it
    // in its final place.
    item->transform().SetPosition(at);
    item->SetActive(true);
}

void BlockScript::PlaceKind(int32_t i, int32_t lanePos, ItemType kind) {
    const Pools& pools = PoolsOf(kind);
    if (pools.choices.empty()) return;
    const int32_t r = pools.outOf > 1 ? eng::Random::Range(0, pools.outOf) : 0;
    // The first match wins. For Stairs, r = 0 gives a crate, 1 to 4 stairsBoth, 5 to 9 stairsLong,
    // 10 to 14 stairsNormal and 15 to 19 a crate again. A kind with one pool has r = 0, which
    // meets its upTo of 0.
    for (const Choice& c : pools.choices)
        if (r <= c.upTo) return Place(i, lanePos, c.pool);
}

void BlockScript::CreateMushroom(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::Mushroom); }
void BlockScript::CreateFlowerArch(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::FlowerArch); }
void BlockScript::CreateLargeTree(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::LargeTree); }
void BlockScript::CreateSmallTree(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::SmallTree); }
void BlockScript::CreateLargeFlower(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::FlowerLarge); }
void BlockScript::CreateMediumFlower(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::FlowerMedium); }
void BlockScript::CreateSmallFlower(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::FlowerSmall); }
void BlockScript::CreateStairs(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::Stairs); }
void BlockScript::CreateBox(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::Box); }
void BlockScript::CreateStone(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::Stone); }
void BlockScript::CreateNut(int32_t i, int32_t lanePos) { PlaceKind(i, lanePos, ItemType::Nut); }
void BlockScript::CreateRainbow(int32_t i, int32_t lanePos) { Place(i, lanePos, &M::rainbowPool); }

std::vector<BlockScript::PoolField> BlockScript::PoolsFor(ItemType kind) {
    std::vector<PoolField> out;
    // A pool may stand in several choices of one kind, but is listed once: the five choices of
    // Stairs give four pools, since woodBox appears twice.
    for (const Choice& c : PoolsOf(kind).choices)
        if (std::find(out.begin(), out.end(), c.pool) == out.end()) out.push_back(c.pool);
    return out;
}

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

namespace {
struct Choice {
    int32_t upTo;
    PoolId pool;
};
} // namespace

// A kind's row of ITEM_TYPES: the operation that lays it and where its item comes from.
struct BlockScript::Kind {
    void (BlockScript::*create)(int32_t i, int32_t lanePos);
    int32_t outOf;
    std::vector<Choice> choices;
};

const BlockScript::Kind& BlockScript::KindOf(ItemType kind) {
    static const std::array<Kind, kItemTypeCount> kinds = [] {
        using enum PoolId; // the rows name the pools as the manager's fields
        return std::array<Kind, kItemTypeCount>{{
#define MR_KIND_ROW(kind, value, create, passed, outOf, ...) {&BlockScript::create, outOf, {__VA_ARGS__}},
            ITEM_TYPES(MR_KIND_ROW)
#undef MR_KIND_ROW
        }};
    }();
    static const Kind none{&BlockScript::LeaveEmpty, 1, {}};
    const auto i = static_cast<size_t>(kind);
    return i < kinds.size() ? kinds[i] : none; // a value outside the list: an empty cell
}

void BlockScript::PopulateAColumn(const std::vector<ItemType>& data, int32_t lanePos) {
    for (size_t row = 0; row < data.size(); ++row) (this->*KindOf(data[row]).create)(static_cast<int32_t>(row), lanePos);
}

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
    const Kind& k = KindOf(kind);
    if (k.choices.empty()) return;
    const int32_t r = k.outOf > 1 ? eng::Random::Range(0, k.outOf) : 0;
    for (const Choice& c : k.choices)
        if (r <= c.upTo) return Place(i, lanePos, ObjectPoolingManager::Fields()[static_cast<size_t>(c.pool)].member);
}

void BlockScript::LeaveEmpty(int32_t, int32_t) {}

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
    for (const Choice& c : KindOf(kind).choices) {
        const PoolField pool = ObjectPoolingManager::Fields()[static_cast<size_t>(c.pool)].member;
        if (std::find(out.begin(), out.end(), pool) == out.end()) out.push_back(pool);
    }
    return out;
}

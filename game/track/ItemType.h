// ItemType: what stands in one cell of a block (one lane, one row). The values are stored in the
// block data by name and must keep their numbers: other layouts index by them.
//
// ITEM_TYPES (game/track/TrackTables.h) is the list of the kinds, one row each, and everything
// about a kind comes from it:
// the enumeration, the names the block data writes, which of BlockScript's placement operations
// lays a cell of it, how a runner on the ground gets past it (Through: runs through untouched;
// Over: jumps or rolls; Around: only by changing lanes, the lane is shut), and the pools its item
// is taken from. A kind with several looks draws r in
// [0, outOf) and takes the first pool whose upTo is at least r; a kind with one pool (outOf 1)
// draws nothing, so the sequence of random numbers depends only on the kinds that really choose.
// The pools are ObjectPoolingManager's fields (OBJECT_POOLS); LeaveEmpty places nothing. A kind
// added later needs no placement operation of its own: its row names PlaceOwnKind<ItemType::Kind>.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/track/TrackTables.h"

enum class ItemType : int32_t {
#define MR_ITEM_TYPE_VALUE(kind, value, ...) kind = value,
    ITEM_TYPES(MR_ITEM_TYPE_VALUE)
#undef MR_ITEM_TYPE_VALUE
};

/// How a runner on the ground gets past a cell's item.
enum class Passage : uint8_t { Through, Over, Around };

/// Every kind's name as the block data writes it, indexed by the kind's value.
inline constexpr std::array kItemTypeNames = {
#define MR_ITEM_TYPE_NAME(kind, ...) std::string_view(#kind),
    ITEM_TYPES(MR_ITEM_TYPE_NAME)
#undef MR_ITEM_TYPE_NAME
};

/// How many kinds there are.
inline constexpr size_t kItemTypeCount = kItemTypeNames.size();

// The names are indexed by value, so the rows must run 0, 1, 2, ... in order.
static_assert([] {
    constexpr int32_t values[] = {
#define MR_ITEM_TYPE_NUMBER(kind, value, ...) value,
        ITEM_TYPES(MR_ITEM_TYPE_NUMBER)
#undef MR_ITEM_TYPE_NUMBER
    };
    for (size_t i = 0; i < std::size(values); ++i)
        if (values[i] != static_cast<int32_t>(i)) return false;
    return true;
}(), "ITEM_TYPES must list the kinds by value, from 0 without gaps");

/// How a runner gets past `kind`'s item (Through for a value outside the enumeration: nothing stands there).
constexpr Passage PassageOf(ItemType kind) {
    constexpr Passage passages[] = {
#define MR_ITEM_TYPE_PASSAGE(kind, value, create, passed, ...) Passage::passed,
        ITEM_TYPES(MR_ITEM_TYPE_PASSAGE)
#undef MR_ITEM_TYPE_PASSAGE
    };
    const auto i = static_cast<size_t>(kind);
    return i < std::size(passages) ? passages[i] : Passage::Through;
}

/// The kind's name ("Mushroom"), or "?" for a value outside the enumeration.
constexpr std::string_view ItemTypeName(ItemType kind) {
    const auto i = static_cast<int32_t>(kind);
    return i >= 0 && i < static_cast<int32_t>(kItemTypeCount) ? kItemTypeNames[static_cast<size_t>(i)] : "?";
}

/// The kind written as `name` (exact, case-sensitive), if there is one.
constexpr std::optional<ItemType> ItemTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kItemTypeCount; ++i)
        if (kItemTypeNames[i] == name) return static_cast<ItemType>(i);
    return std::nullopt;
}

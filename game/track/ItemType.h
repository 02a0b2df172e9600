// ItemType: what stands in one cell of a block (one lane, one row). The values are stored in the
// block data by name and must keep their numbers: other layouts index by them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ItemType : int32_t {
    None = 0,         ///< an empty cell
    Mushroom = 1,     ///< bounce on it from the air; running into it ends the run
    FlowerArch = 2,   ///< roll under
    LargeTree = 3,    ///< closes the lane
    MediumTree = 4,   ///< has no item of its own: the cell stays empty
    SmallTree = 5,    ///< jump over
    FlowerLarge = 6,  ///< closes the lane
    FlowerMedium = 7, ///< jump over
    FlowerSmall = 8,  ///< decoration, run through
    Stairs = 9,       ///< closes the lane, also in flight (or comes out as a crate)
    Box = 10,         ///< jump over
    Stone = 11,       ///< jump over
    Nut = 12,         ///< jump over
};

/// Every kind's name as the block data writes it, indexed by the kind's value.
inline constexpr std::array<std::string_view, 13> kItemTypeNames = {
    "None",        "Mushroom",     "FlowerArch",  "LargeTree", "MediumTree", "SmallTree", "FlowerLarge",
    "FlowerMedium", "FlowerSmall", "Stairs",      "Box",       "Stone",      "Nut"};

/// The kind's name ("Mushroom"), or "?" for a value outside the enumeration.
constexpr std::string_view ItemTypeName(ItemType kind) {
    const auto i = static_cast<int32_t>(kind);
    return i >= 0 && i < static_cast<int32_t>(kItemTypeNames.size()) ? kItemTypeNames[static_cast<size_t>(i)] : "?";
}

/// The kind written as `name` (exact, case-sensitive), if there is one.
constexpr std::optional<ItemType> ItemTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kItemTypeNames.size(); ++i)
        if (kItemTypeNames[i] == name) return static_cast<ItemType>(i);
    return std::nullopt;
}

/*
 * Pairs each pool's name with a pointer to its member, so that callers can loop over the pools of
 * any manager object.
 */
#include "game/track/ObjectPoolingManager.h"

const std::array<ObjectPoolingManager::Field, 18>& ObjectPoolingManager::Fields() {
    using M = ObjectPoolingManager;
    // Built at the first call and shared from then on. MostOutAtOnce returns its counts by
    // position in this table, so reordering rows reorders its result; a row left out would leave a
    // null name and member at the end.
    static const std::array<Field, 18> fields{{
        {"coinPool", &M::coinPool},
        {"gemPool", &M::gemPool},
        {"rainbowPool", &M::rainbowPool},
        {"flowerArchPool", &M::flowerArchPool},
        {"redMushroomPool1", &M::redMushroomPool1},
        {"redMushroomPool2", &M::redMushroomPool2},
        {"greenMushroomPool", &M::greenMushroomPool},
        {"largePalmTreePool", &M::largePalmTreePool},
        {"smallTreePool", &M::smallTreePool},
        {"largeFlowerPool", &M::largeFlowerPool},
        {"mediumFlowerPool", &M::mediumFlowerPool},
        {"smallFlowerPool", &M::smallFlowerPool},
        {"woodBox", &M::woodBox},
        {"stairsNormal", &M::stairsNormal},
        {"stairsBoth", &M::stairsBoth},
        {"stairsLong", &M::stairsLong},
        {"stonePool", &M::stonePool},
        {"nutPool", &M::nutPool},
    }};
    return fields;
}

// The track's two tables, side by side, so that a new item is rows in one file: OBJECT_POOLS,
// the run scene's pools (ObjectPoolingManager.h makes the fields, Fields() and the bounds from it;
// content/models/ItemModels.cpp gives each row its templates, and the compiler holds it to every
// row), and ITEM_TYPES, the kinds of a block's cells (ItemType.h makes the enumeration, the names
// and the passages from it; BlockScript lays a cell by its row). Rows are macros so the game's
// field and kind names stay real names in the code; the headers above say what each column means.
#pragma once

//             field              fed by
#define OBJECT_POOLS(X)                   \
    X(coinPool,          CoinRows)        \
    X(gemPool,           CoinRows)        \
    X(rainbowPool,       Cells)           \
    X(flowerArchPool,    Cells)           \
    X(redMushroomPool1,  Cells)           \
    X(redMushroomPool2,  Cells)           \
    X(greenMushroomPool, Cells)           \
    X(largePalmTreePool, Cells)           \
    X(smallTreePool,     Cells)           \
    X(largeFlowerPool,   Cells)           \
    X(mediumFlowerPool,  Cells)           \
    X(smallFlowerPool,   Cells)           \
    X(woodBox,           Cells)           \
    X(stairsNormal,      Cells)           \
    X(stairsBoth,        Cells)           \
    X(stairsLong,        Cells)           \
    X(stonePool,         Cells)           \
    X(nutPool,           Cells)

//       kind          value  placed by            passed   outOf  pools: {upTo, pool}, ...
#define ITEM_TYPES(X)                                                                                                 \
    X(None,         0,     LeaveEmpty,          Through, 1)                                                           \
    X(Mushroom,     1,     CreateMushroom,      Over,    6,     {1, redMushroomPool1}, {3, redMushroomPool2},         \
                                                                {5, greenMushroomPool}) /* two red looks, a green */  \
    X(FlowerArch,   2,     CreateFlowerArch,    Over,    1,     {0, flowerArchPool})                                  \
    X(LargeTree,    3,     CreateLargeTree,     Around,  1,     {0, largePalmTreePool})                               \
    X(MediumTree,   4,     LeaveEmpty,          Through, 1)     /* no item of its own: the cell stays empty */        \
    X(SmallTree,    5,     CreateSmallTree,     Over,    1,     {0, smallTreePool})                                   \
    X(FlowerLarge,  6,     CreateLargeFlower,   Around,  1,     {0, largeFlowerPool})                                 \
    X(FlowerMedium, 7,     CreateMediumFlower,  Over,    1,     {0, mediumFlowerPool})                                \
    X(FlowerSmall,  8,     CreateSmallFlower,   Through, 1,     {0, smallFlowerPool})                                 \
    /* A stairway is sometimes only a crate (6 in 20): a lane the player learnt to leave may be a jump. */            \
    X(Stairs,       9,     CreateStairs,        Around,  20,    {0, woodBox}, {4, stairsBoth}, {9, stairsLong},       \
                                                                {14, stairsNormal}, {19, woodBox})                    \
    X(Box,          10,    CreateBox,           Over,    1,     {0, woodBox})                                         \
    X(Stone,        11,    CreateStone,         Over,    1,     {0, stonePool})                                       \
    X(Nut,          12,    CreateNut,           Over,    1,     {0, nutPool})

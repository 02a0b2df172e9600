// ObjectPoolingManager: the one place the layouts reach the run scene's pools through.
//
// OBJECT_POOLS (game/track/TrackTables.h) is the list of those pools, one row each, in declaration
// order: the field and what fills the pool on the track. The fields, Fields(), the scene's pool
// templates and the bounds the scene fills the pools to are all made from it, so a new pool is one
// row there and its templates (content/models/ItemModels.cpp, which the compiler holds to every row).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "game/track/ObjectPooling.h"
#include "game/track/TrackTables.h"

/// What takes a pool's members, which is what bounds how many are out at once:
/// coin rows of blocks (coins or, row for row, gems), or cells of blocks by their kind
/// (ItemType's pools; a pool no kind draws on, the rainbows, is laid by hand only).
enum class PoolFeed : uint8_t { CoinRows, Cells };

/// A pool by its place in OBJECT_POOLS, named as its field.
enum class PoolId : uint8_t {
#define MR_POOL_ID(field, feed) field,
    OBJECT_POOLS(MR_POOL_ID)
#undef MR_POOL_ID
};

/// How many pools the run scene has.
inline constexpr size_t kPoolCount = 0
#define MR_POOL_ONE(field, feed) +1
    OBJECT_POOLS(MR_POOL_ONE)
#undef MR_POOL_ONE
    ;

class ObjectPoolingManager : public eng::Behaviour {
public:
    static inline eng::Ref<ObjectPoolingManager> instance;

#define MR_POOL_FIELD(field, feed) eng::Ref<ObjectPooling> field;
    OBJECT_POOLS(MR_POOL_FIELD)
#undef MR_POOL_FIELD

    /// A pool field by its name, for scene builders and tests that walk all of them.
    struct Field {
        const char* name;
        eng::Ref<ObjectPooling> ObjectPoolingManager::*member;
        PoolFeed feed;
    };
    /// Every pool field in declaration order; entry i is PoolId i.
    static const std::array<Field, kPoolCount>& Fields();

    void Awake() override { instance = this; }
};

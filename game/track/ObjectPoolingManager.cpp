#include "game/track/ObjectPoolingManager.h"

const std::array<ObjectPoolingManager::Field, kPoolCount>& ObjectPoolingManager::Fields() {
    static const std::array<Field, kPoolCount> fields{{
#define MR_POOL_ROW(field, feed) {#field, &ObjectPoolingManager::field, PoolFeed::feed},
        OBJECT_POOLS(MR_POOL_ROW)
#undef MR_POOL_ROW
    }};
    return fields;
}

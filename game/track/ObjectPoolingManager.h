// ObjectPoolingManager: the one place the layouts reach the run scene's eighteen pools through.
#pragma once
#include <array>

#include "engine/object/Behaviour.h"
#include "game/track/ObjectPooling.h"

class ObjectPoolingManager : public eng::Behaviour {
public:
    static inline eng::Ref<ObjectPoolingManager> instance;

    eng::Ref<ObjectPooling> coinPool;
    eng::Ref<ObjectPooling> gemPool;
    eng::Ref<ObjectPooling> rainbowPool;
    eng::Ref<ObjectPooling> flowerArchPool;
    eng::Ref<ObjectPooling> redMushroomPool1;
    eng::Ref<ObjectPooling> redMushroomPool2;
    eng::Ref<ObjectPooling> greenMushroomPool;
    eng::Ref<ObjectPooling> largePalmTreePool;
    eng::Ref<ObjectPooling> smallTreePool;
    eng::Ref<ObjectPooling> largeFlowerPool;
    eng::Ref<ObjectPooling> mediumFlowerPool;
    eng::Ref<ObjectPooling> smallFlowerPool;
    eng::Ref<ObjectPooling> woodBox;
    eng::Ref<ObjectPooling> stairsNormal;
    eng::Ref<ObjectPooling> stairsBoth;
    eng::Ref<ObjectPooling> stairsLong;
    eng::Ref<ObjectPooling> stonePool;
    eng::Ref<ObjectPooling> nutPool;

    /// A pool field by its name, for scene builders and tests that walk all of them.
    struct Field {
        const char* name;
        eng::Ref<ObjectPooling> ObjectPoolingManager::*member;
    };
    /// The eighteen pool fields in declaration order.
    static const std::array<Field, 18>& Fields();

    void Awake() override { instance = this; }
};

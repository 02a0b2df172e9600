// TerrainRand: settings for scattering copies of a template over the ground; it holds them only.
#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Prefab.h"

class TerrainRand final : public eng::Behaviour {
public:
    const eng::Prefab* terrain = nullptr;
    int32_t count = 1000;
    float randomRotationX = 0.0f;
    float randomRotationY = 0.0f;
    float randomRotationZ = 0.0f;
};

#include "content/models/TrackModels.h"

#include <array>
#include <stdexcept>
#include <string>

#include "content/models/ItemParts.h"
#include "content/models/ModelKit.h"
#include "content/models/SceneryModels.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/ActiveRandomLine.h"
#include "game/track/DestroyPointOnPlatform.h"
#include "game/track/SetShaderOffsets.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using model::Mat;
using model::Rgb;

namespace {
constexpr float kLength = kPlatformLength;
constexpr float kMeadowWidth = 60.0f;
constexpr float kPathWidth = 26.0f;
constexpr float kFieldWidth = 150.0f;

// A flat strip of ground along the platform whose material takes the world curve.
GameObject& Strip(GameObject& root, const char* name, const eng::MaterialPtr& mat, float x, float y, float width, float uvPerUnit) {
    GameObject& g = model::Part(root, name, eng::meshes::Plane({width, kLength}, {width * uvPerUnit, kLength * uvPerUnit}), mat,
                                {x, y, kLength * 0.5f}, Vec3(1), Vec3(0), false);
    g.layer = model::kPlatformLayer;
    g.AddComponent<SetShaderOffsets>();
    return g;
}

void Ground(GameObject& root) {
    // The grass lies only beside the path, never under it: a software rasteriser would shade every
    // pixel of the path twice, and the path covers most of the view. The one floor still spans the
    // whole meadow, held by the first strip.
    const auto grass = Mat("track.grass", Rgb(112, 192, 82), "grass");
    const float sideWidth = (kMeadowWidth - kPathWidth) * 0.5f;
    const float sideX = (kMeadowWidth + kPathWidth) * 0.25f;
    GameObject& meadow = Strip(root, "Ground", grass, -sideX, 0, sideWidth, 0.1f);
    Strip(root, "Ground", grass, sideX, 0, sideWidth, 0.1f);
    auto& solid = meadow.AddComponent<eng::BoxCollider>();
    solid.size = {kMeadowWidth, 2.0f, kLength};
    solid.center = {sideX, -1.0f, 0};
    Strip(root, "Path", Mat("track.path", Rgb(232, 204, 152), "path"), 0, 0.03f, kPathWidth, 0.1f);
    const auto line = Mat("track.laneLine", Rgb(246, 232, 200));
    Strip(root, "Lane Line", line, -4.0f, 0.05f, 0.6f, 0.1f);
    Strip(root, "Lane Line", line, 4.0f, 0.05f, 0.6f, 0.1f);
    const auto edge = Mat("track.pathEdge", Rgb(176, 136, 92));
    Strip(root, "Path Edge", edge, -kPathWidth * 0.5f, 0.04f, 1.0f, 0.1f);
    Strip(root, "Path Edge", edge, kPathWidth * 0.5f, 0.04f, 1.0f, 0.1f);
    const auto field = Mat("track.field", Rgb(96, 172, 72), "grass");
    const float fieldX = (kMeadowWidth + kFieldWidth) * 0.5f;
    Strip(root, "Field", field, -fieldX, -0.05f, kFieldWidth, 0.05f);
    Strip(root, "Field", field, fieldX, -0.05f, kFieldWidth, 0.05f);
}

// Both sides, mirrored with a different hash so the two sides do not look copied.
template <class F> void BothSides(F&& place) {
    place(-1.0f, 0);
    place(1.0f, 1);
}

void Orchard(GameObject& s, int seed) {
    BothSides([&](float side, int k) {
        scenery::Fence(s, side * 16.0f, 2.5f, kLength - 2.5f);
        for (int i = 0; i < 8; ++i) {
            const float z = 12.0f + 25.0f * static_cast<float>(i) + 6.0f * scenery::Hash01(seed + k, i);
            scenery::FruitTree(s, {side * (22.0f + 4.0f * scenery::Hash01(i, seed)), 0, z}, 1.0f, i % 3 == 1 ? 1 : 0);
            scenery::FruitTree(s, {side * (38.0f + 6.0f * scenery::Hash01(seed, i + 9)), 0, z + 12.0f}, 1.3f, i % 2 ? 2 : 0);
            scenery::FlowerClump(s, {side * 18.5f, 0, z + 6.0f}, i + k);
        }
        scenery::Hill(s, {side * 68.0f, 0, 60.0f}, {60, 20, 70});
        scenery::Hill(s, {side * 82.0f, 0, 160.0f}, {70, 28, 80});
        // The mallets lean over the fence towards the path and stop short of its edge.
        if (k == 0) scenery::Hammer(s, {side * 19.5f, 0, 55.0f}, -side * 60.0f);
        for (int i = 0; i < 3; ++i) {
            const float z = 30.0f + 65.0f * static_cast<float>(i) + 10.0f * static_cast<float>(k);
            if ((i + k) % 2 == 0) scenery::BalloonBunch(s, {side * 16.0f, 2.8f, z}, 4.0f, 1.4f + 0.3f * scenery::Hash01(seed + k, i));
            if (i == 1) scenery::Butterfly(s, {side * (17.0f + 3.0f * scenery::Hash01(i, k)), 3.5f, z + 20.0f}, 30.0f - 60.0f * static_cast<float>(k), i + k);
            if (i == 1 && k == 0) scenery::GrowingFlower(s, {side * 15.5f, 0, z + 12.0f}, i + 2 * k);
        }
    });
}

void FlowerMeadow(GameObject& s, int seed) {
    BothSides([&](float side, int k) {
        for (int i = 0; i < 20; ++i) {
            const float z = 5.0f + 9.5f * static_cast<float>(i);
            scenery::FlowerClump(s, {side * (17.0f + 12.0f * scenery::Hash01(seed + k, i)), 0, z}, i + 2 * k);
            if (i % 4 == 0) scenery::Bush(s, {side * (20.0f + 8.0f * scenery::Hash01(i, seed + k)), 0, z + 4.0f}, 1.2f);
        }
        scenery::Hill(s, {side * 66.0f, 0, 100.0f}, {60, 18, 90});
        scenery::FruitTree(s, {side * 60.0f, 0, 40.0f + 100.0f * static_cast<float>(k)}, 1.6f, 1);
    });
    scenery::Pond(s, {-36.0f, 0, 120.0f}, {18.0f, 12.0f});
    scenery::Fence(s, 16.0f, 2.5f, kLength - 2.5f);
    // Dandelion clocks along the open left edge: a magnet's reach sweeping by blows them up.
    for (int i = 0; i < 4; ++i) scenery::SeedPuff(s, {-18.0f - 1.5f * scenery::Hash01(seed, i + 20), 2.2f, 20.0f + 45.0f * static_cast<float>(i)});
    for (int i = 0; i < 8; ++i) {
        const float z = 12.5f + 25.0f * static_cast<float>(i);
        if (i % 4 == 0) scenery::Pinwheel(s, {16.9f, 0, z}, i, i == 4);
        if (i % 4 == 2) scenery::Butterfly(s, {-18.0f - 4.0f * scenery::Hash01(seed, i), 3.0f, z + 6.0f}, 20.0f + 20.0f * static_cast<float>(i % 3), i);
        if (i == 5) scenery::GrowingFlower(s, {15.5f, 0, z + 9.0f}, i + 1);
    }
    scenery::SkyRainbow(s, {-95.0f, 71.0f, 130.0f});
}

void Woods(GameObject& s, int seed) {
    BothSides([&](float side, int k) {
        for (int i = 0; i < 14; ++i) {
            const float z = 4.0f + 14.0f * static_cast<float>(i) + 5.0f * scenery::Hash01(seed + k, i);
            scenery::Pine(s, {side * (21.0f + 6.0f * scenery::Hash01(i, seed + k)), 0, z}, 1.0f + 0.4f * scenery::Hash01(k, i));
            scenery::Pine(s, {side * (34.0f + 10.0f * scenery::Hash01(i + 40, seed)), 0, z + 7.0f}, 1.5f);
            if (i % 3 == 0) scenery::Toadstool(s, {side * 17.5f, 0, z + 3.0f}, 1.2f);
            if (i % 4 == 1) scenery::Rock(s, {side * 18.0f, 0, z + 9.0f}, 1.0f + scenery::Hash01(i, k));
        }
        scenery::Hill(s, {side * 85.0f, 0, 100.0f}, {80, 34, 120});
        for (int i = 0; i < 6; ++i) {
            const float z = 40.0f + 27.0f * static_cast<float>(i) + 8.0f * static_cast<float>(k);
            if (i % 3 == 0 && k == 0) scenery::PulsingToadstool(s, {side * 16.5f, 0, z}, 1.3f, 0.3f * static_cast<float>(i));
            else scenery::Toadstool(s, {side * 16.5f, 0, z}, 1.3f);
            if (i % 3 == 1 && k == 0) scenery::Firefly(s, {side * (15.0f + 4.0f * scenery::Hash01(seed + k, i)), 2.5f + 2.0f * scenery::Hash01(i, seed), z + 9.0f},
                             60.0f + 40.0f * static_cast<float>(i % 2));
        }
    });
    // Between the end of one block's reach and the first row of the next: no stairway ever stands
    // here, and none is lost to the cave.
    scenery::Cave(s, 11.0f, 19.5f);
}

void HillFarm(GameObject& s, int seed) {
    BothSides([&](float side, int k) {
        scenery::Fence(s, side * 16.0f, 2.5f, kLength - 2.5f);
        for (int i = 0; i < 6; ++i) {
            const float z = 16.0f + 32.0f * static_cast<float>(i);
            scenery::HayBale(s, {side * (22.0f + 6.0f * scenery::Hash01(seed + k, i)), 0, z});
            scenery::Bush(s, {side * 18.5f, 0, z + 14.0f}, 0.9f);
            scenery::FlowerClump(s, {side * 19.0f, 0, z + 7.0f}, 3 * i + k);
        }
        scenery::Hill(s, {side * 62.0f, 0, 40.0f}, {56, 22, 60});
        scenery::Hill(s, {side * 72.0f, 0, 150.0f}, {70, 18, 80});
    });
    scenery::Barn(s, {40.0f, 0, 90.0f}, -90.0f);
    scenery::FruitTree(s, {-34.0f, 0, 70.0f}, 1.5f, 2);
    scenery::FruitTree(s, {-40.0f, 0, 150.0f}, 1.4f, 1);
    scenery::Windmill(s, {-52.0f, 0, 110.0f});
    scenery::BalloonBunch(s, {-16.0f, 2.8f, 75.0f}, 4.2f, 1.5f);
    scenery::BalloonBunch(s, {16.0f, 2.8f, 170.0f}, 4.0f, 1.7f);
}

// Toy trains parked on the fields; one of the three rows is taken away at every recycle.
void TrainRows(GameObject& root, GameObject& s) {
    auto& rows = root.AddComponent<ActiveRandomLine>();
    rows.trainsPath = {&scenery::ToyTrain(s, {-33.0f, 0, 36.0f}, 0), &scenery::ToyTrain(s, {33.0f, 0, 118.0f}, 2),
                       &scenery::ToyTrain(s, {-33.0f, 0, 150.0f}, 3)};
}

// The horizon rides on the platforms: big hills beyond the fields' edge and a few clouds, so the
// world never ends in the view whatever the distance run.
void Horizon(GameObject& s, int seed) {
    BothSides([&](float side, int k) {
        for (int i = 0; i < 2; ++i) {
            const float z = 50.0f + 100.0f * static_cast<float>(i) + 20.0f * scenery::Hash01(seed + k, i);
            scenery::Hill(s, {side * (130.0f + 30.0f * scenery::Hash01(i, seed)), 0, z}, {160, 45 + 30 * scenery::Hash01(seed, i + k), 150});
        }
        // The clouds sail on one wind across the sky while their platform is in view, and are
        // back where they began when it comes round to the front (TrackSetup's recycle).
        scenery::DriftingCloud(s, {side * (50.0f + 70.0f * scenery::Hash01(seed, k)), 60.0f + 25.0f * scenery::Hash01(k, seed), 40.0f + 110.0f * static_cast<float>(k)},
                               2.5f + 1.5f * scenery::Hash01(seed + 3, k), 2.0f + 1.5f * scenery::Hash01(seed + 5, k));
    });
}

void BuildPlatform(GameObject& root, int variant) {
    root.layer = model::kPlatformLayer;
    Ground(root);
    GameObject& sceneryRoot = model::Node(root, "Scenery");
    switch (variant) {
        case 0: Orchard(sceneryRoot, 11); break;
        case 1: FlowerMeadow(sceneryRoot, 23); break;
        case 2: Woods(sceneryRoot, 37); break;
        default:
            HillFarm(sceneryRoot, 51);
            TrainRows(root, sceneryRoot);
            break;
    }
    Horizon(sceneryRoot, 7 + variant);
    model::BendWithWorld(root);
    model::Node(root, "Spwan Point", {0, 0, kLength});
    model::Node(root, "Recycle Point", {0, 0, kLength}).AddComponent<DestroyPointOnPlatform>();
}

const std::array<eng::Prefab, kPlatformTemplateCount>& Templates() {
    static const std::array<eng::Prefab, kPlatformTemplateCount> templates{{
        {"Orchard Platform", true, [](GameObject& r) { BuildPlatform(r, 0); }},
        {"Flower Meadow Platform", true, [](GameObject& r) { BuildPlatform(r, 1); }},
        {"Woods Platform", true, [](GameObject& r) { BuildPlatform(r, 2); }},
        {"Hill Farm Platform", true, [](GameObject& r) { BuildPlatform(r, 3); }},
    }};
    return templates;
}
} // namespace

const eng::Prefab& PlatformTemplate(int i) {
    if (i < 0 || i >= kPlatformTemplateCount) throw std::out_of_range("no platform template " + std::to_string(i));
    return Templates()[static_cast<size_t>(i)];
}

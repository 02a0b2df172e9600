// What ends a run must not look like what does not. The lane's hazards keep colours of their own:
// no decoration beside the track, and no harmless patch in a lane, shows one of them or is built
// from one of their materials (a roadside rock that is the stone a player must jump). Foliage
// greens, wood and earth browns, greys and whites carry no meaning and may be shared.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/models/ItemModels.h"
#include "content/models/TrackModels.h"
#include "engine/render/Render.h"
#include "tests/EngineFixture.h"

using eng::GameObject;

namespace {
class HazardLookTest : public EngineTest {};

// The pools whose items end a run when met the wrong way.
const std::set<std::string> kHazardPools = {
    "flowerArchPool", "redMushroomPool1", "redMushroomPool2", "greenMushroomPool", "largePalmTreePool",
    "smallTreePool",  "largeFlowerPool",  "mediumFlowerPool", "woodBox",           "stairsNormal",
    "stairsBoth",     "stairsLong",       "stonePool",        "nutPool"};
// Materials that are scenery's and hazards' common ground on purpose: leaves, stems, eyes.
const std::set<std::string> kSharedMaterials = {"item.leaf", "item.stemGreen", "item.white", "item.eye"};

struct Paint {
    std::string material, owner;
    eng::Vec3 rgb; // 0..255
};

void Collect(GameObject& root, const std::string& owner, std::vector<Paint>& out) {
    std::vector<eng::MeshRenderer*> parts;
    root.GetComponentsInChildren(parts, true);
    for (const eng::MeshRenderer* r : parts)
        if (r->sharedMaterial)
            out.push_back({r->sharedMaterial->name, owner, eng::Vec3(r->sharedMaterial->color) * 255.0f});
}

// Greens, browns, greys and near-whites: what a meadow is made of, telling nothing.
bool Neutral(eng::Vec3 c) {
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    if (hi <= 0.0f || (hi - lo) / hi < 0.3f) return true;
    float hue = 0.0f;
    const float span = hi - lo;
    if (hi == c.x) hue = 60.0f * std::fmod((c.y - c.z) / span + 6.0f, 6.0f);
    else if (hi == c.y) hue = 60.0f * ((c.z - c.x) / span + 2.0f);
    else hue = 60.0f * ((c.x - c.y) / span + 4.0f);
    if (hue >= 70.0f && hue <= 170.0f) return true;             // foliage
    return hue >= 10.0f && hue <= 50.0f && hi / 255.0f < 0.72f; // wood and earth
}
} // namespace

TEST_F(HazardLookTest, NoDecorationWearsAHazardsColourOrMaterial) {
    std::vector<Paint> hazards, harmless;
    for (const PoolContent& pool : PoolTemplates()) {
        if (pool.field == "smallFlowerPool") { // the patch a runner runs through
            Collect(eng::Instantiate(*pool.templates.at(0), {0, 0, 500}), pool.field, harmless);
            continue;
        }
        if (!kHazardPools.count(pool.field)) continue;
        for (const eng::Prefab* t : pool.templates) Collect(eng::Instantiate(*t, {0, 0, 500}), pool.field, hazards);
    }
    for (int i = 0; i < kPlatformTemplateCount; ++i) {
        std::vector<Paint> platform;
        Collect(eng::Instantiate(PlatformTemplate(i), {0, 0, 1000.0f * static_cast<float>(i + 1)}),
                "platform " + std::to_string(i), platform);
        for (const Paint& p : platform)
            if (p.material.rfind("track.", 0) != 0) harmless.push_back(p); // the ground itself is no decoration
    }
    ASSERT_FALSE(hazards.empty());
    ASSERT_FALSE(harmless.empty());

    std::set<std::string> reported;
    for (const Paint& d : harmless)
        for (const Paint& h : hazards) {
            const std::string pair = d.material + " / " + h.material;
            if (reported.count(pair)) continue;
            if (d.material == h.material && !kSharedMaterials.count(d.material)) {
                reported.insert(pair);
                ADD_FAILURE() << d.owner << "'s " << d.material << " is " << h.owner << "'s material";
                continue;
            }
            if (Neutral(d.rgb) || Neutral(h.rgb)) continue;
            const float apart = glm::length(d.rgb - h.rgb);
            if (apart < 32.0f) {
                reported.insert(pair);
                ADD_FAILURE() << d.owner << "'s " << d.material << " (" << d.rgb.x << ", " << d.rgb.y << ", " << d.rgb.z
                              << ") is the colour of " << h.owner << "'s " << h.material << " (" << h.rgb.x << ", "
                              << h.rgb.y << ", " << h.rgb.z << "), " << apart << " apart";
            }
        }
}

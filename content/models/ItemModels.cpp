#include "content/models/ItemModels.h"

#include "content/models/ItemParts.h"
#include "content/models/ModelKit.h"
#include "game/track/CoinScript.h"
#include "game/track/ObjectPoolingManager.h"

using eng::GameObject;
using eng::Vec3;
using model::Ball;
using model::Mat;
using model::Part;
using model::Rgb;

namespace {
// Pick-ups float at the runner's waist so that a run through their lane takes them.
constexpr float kFloat = 2.2f;
// Centred on kFloat, the box spans heights 0.8 to 3.6. The small pick-ups share it, so a change
// here alters how easily all of them are taken.
constexpr Vec3 kPickupBox{2.6f, 2.8f, 2.0f};
constexpr Vec3 kPickupCentre{0.0f, kFloat, 0.0f};

// Coins face the runner (their axis along z); the spin they get on the track shows the edge too.
void Coin(GameObject& root) {
    // Parts go on the node that PooledItem returns, while the script goes on the root.
    GameObject& m = model::PooledItem(root, "Coin", 0, kPickupBox, kPickupCentre, 1.0f);
    root.AddComponent<CoinScript>();
    const auto gold = Mat("item.gold", Rgb(255, 196, 36));
    const auto light = Mat("item.goldLight", Rgb(255, 236, 140));
    Part(m, "Rim", model::Tube(), gold, {0, kFloat, 0}, {2.2f, 0.32f, 2.2f}, {90, 0, 0});
    // The face is narrower but deeper than the rim, 0.4 against 0.32, so it stands 0.04 proud on
    // both sides. The mark is deeper still at 0.46; equal depths would make the surfaces flicker.
    Part(m, "Face", model::Tube(), light, {0, kFloat, 0}, {1.7f, 0.4f, 1.7f}, {90, 0, 0});
    // An embossed ring on both faces, so that a coin reads as a coin even when its face is in shade.
    for (float z : {-0.21f, 0.21f})
        Part(m, "Emboss", eng::meshes::TorusArc(0.5f, 0.1f, 360.0f, 20, 6), gold, {0, kFloat, z}, Vec3(1), Vec3(0), false);
    Part(m, "Mark", model::Tube(), gold, {0, kFloat, 0}, {0.45f, 0.46f, 0.45f}, {90, 0, 0}, false);
    Part(m, "Shine", Ball(), Mat("item.white", Rgb(255, 255, 255)), {-0.55f, kFloat + 0.5f, -0.25f}, Vec3(0.3f),
         Vec3(0), false);
}

// A cut stone: a pointed pavilion under a flat crown, blue, so it never passes for a candy.
void Gem(GameObject& root) {
    // The layers are stacked edge to edge around kFloat: the pavilion from -1.2 to 0.3, the girdle
    // from 0.3 to 0.46, then the crown. Resizing one means moving its neighbours. They share one
    // width and facet count so that their edges line up.
    GameObject& m = model::PooledItem(root, "Gem", 0, kPickupBox, kPickupCentre, 1.0f);
    const auto deep = Mat("item.gem", Rgb(36, 104, 232));
    const auto light = Mat("item.gemLight", Rgb(128, 196, 255));
    constexpr int kFacets = 8;
    // Turned upside down, so that the point is at the bottom.
    Part(m, "Pavilion", eng::meshes::Cone(kFacets), deep, {0, kFloat - 0.45f, 0}, {2.1f, 1.5f, 2.1f}, {180, 0, 0});
    Part(m, "Girdle", eng::meshes::Cylinder(kFacets), deep, {0, kFloat + 0.38f, 0}, {2.1f, 0.16f, 2.1f});
    Part(m, "Crown", eng::meshes::Cone(kFacets), light, {0, kFloat + 0.76f, 0}, {2.1f, 0.6f, 2.1f});
    Part(m, "Table", eng::meshes::Cylinder(kFacets), light, {0, kFloat + 0.93f, 0}, {1.1f, 0.1f, 1.1f});
    Part(m, "Shine", Ball(), Mat("item.white", Rgb(255, 255, 255)), {-0.4f, kFloat + 0.75f, -0.7f}, Vec3(0.24f),
         Vec3(0), false);
}

void Chocolate(GameObject& root) {
    GameObject& m = model::PooledItem(root, "Choco", 0, kPickupBox, kPickupCentre, 1.1f);
    const auto choco = Mat("item.choco", Rgb(112, 62, 32));
    Part(m, "Bar", model::SoftCube(), choco, {0, kFloat, 0}, {2.2f, 1.5f, 0.5f});
    // Four raised squares on the front only, the side the runner sees. They reach 0.4 forward,
    // against 0.25 for the bar.
    for (float x : {-0.55f, 0.55f})
        for (float y : {-0.35f, 0.35f})
            Part(m, "Square", model::SoftCube(), choco, {x, kFloat + y, -0.3f}, {0.9f, 0.55f, 0.2f}, Vec3(0), false);
    Part(m, "Wrapper", model::Cube(), Mat("item.chocoWrap", Rgb(220, 40, 52), "stripes"), {0, kFloat - 0.5f, 0},
         {2.3f, 0.6f, 0.6f});
    // Slightly larger than the wrapper in width and depth, so their faces don't coincide, and its
    // lower edge dips 0.01 into the wrapper's top to leave no gap.
    Part(m, "Foil", model::Cube(), Mat("item.gold", Rgb(255, 196, 36)), {0, kFloat - 0.15f, 0}, {2.32f, 0.12f, 0.62f});
}

void Sweet(GameObject& root) {
    GameObject& m = model::PooledItem(root, "Sweet", 0, kPickupBox, kPickupCentre, 1.1f);
    const auto wrap = Mat("item.sweetWrap", Rgb(255, 228, 96));
    Part(m, "Candy", Ball(), Mat("item.sweet", Rgb(255, 112, 176), "stripes"), {0, kFloat, 0}, Vec3(1.4f));
    // The two twists are turned opposite ways, which makes the ends mirror each other.
    Part(m, "TwistL", model::Spike(), wrap, {-1.0f, kFloat, 0}, Vec3(0.8f), {0, 0, -90});
    Part(m, "TwistR", model::Spike(), wrap, {1.0f, kFloat, 0}, Vec3(0.8f), {0, 0, 90});
}

// A roll of candy in mint and white paper twisted shut at both ends.
void PaperCandy(GameObject& root) {
    GameObject& m = model::PooledItem(root, "Paper", 0, kPickupBox, kPickupCentre, 1.1f);
    const auto paper = Mat("item.paperEnd", Rgb(240, 248, 244));
    // A quarter turn about z lays the upright pill along x, across the lane.
    Part(m, "Roll", model::Pill(), Mat("item.paper", Rgb(96, 214, 150), "checker"), {0, kFloat, 0}, {1.15f, 0.9f, 1.15f},
         {0, 0, 90});
    // The sign s places an end and also sets the turn of its spike, so both sides come from one
    // set of numbers. The twist covers 0.9 to 1.2 from the middle and the end starts at 1.1, so
    // they overlap.
    for (float s : {-1.0f, 1.0f}) {
        Part(m, "Twist", model::Tube(), paper, {s * 1.05f, kFloat, 0}, {0.35f, 0.3f, 0.35f}, {0, 0, 90});
        Part(m, "End", model::Spike(), paper, {s * 1.45f, kFloat, 0}, {0.95f, 0.7f, 0.95f}, {0, 0, s * 90.0f});
    }
}

void RainbowItem(GameObject& root) {
    // Has its own, wider box, because the arch is 3.5 across and would stick out of the shared
    // one.
    GameObject& m = model::PooledItem(root, "Rainbow", 0, {4.4f, 3.4f, 1.6f}, {0, 2.2f, 0}, 2.0f);
    const eng::Vec4 bands[] = {Rgb(235, 64, 64), Rgb(255, 150, 40), Rgb(255, 222, 60), Rgb(90, 200, 90),
                               Rgb(70, 150, 240), Rgb(150, 90, 220)};
    // Runs parallel to the colours above; a new band needs an entry in both and a higher loop
    // limit.
    const char* names[] = {"item.rb.red", "item.rb.orange", "item.rb.yellow", "item.rb.green", "item.rb.blue", "item.rb.violet"};
    for (int i = 0; i < 6; ++i) {
        // Radii shrink from 1.75 for red to 0.5 for violet, all about one centre, so the bands
        // nest.
        const float r = 1.75f - 0.25f * static_cast<float>(i);
        Part(m, "Band", eng::meshes::TorusArc(r, 0.13f, 180.0f), Mat(names[i], bands[i]), {0, 0.9f, 0});
    }
    const auto cloud = Mat("item.cloud", Rgb(255, 255, 255));
    // Two puffs at each foot hide the cut ends of the outer bands, which stop at height 0.9.
    for (float s : {-1.0f, 1.0f}) {
        Part(m, "Cloud", Ball(), cloud, {1.3f * s, 0.95f, 0}, {1.2f, 0.8f, 0.9f});
        Part(m, "Cloud", Ball(), cloud, {1.75f * s, 0.75f, 0.1f}, {0.8f, 0.6f, 0.7f});
    }
}
} // namespace

// The first name must match the header's declaration, or PoolTemplates can't link to it.
MODEL_TEMPLATE(CoinTemplate, "coin", Coin)
MODEL_TEMPLATE(GemTemplate, "gem", Gem)
MODEL_TEMPLATE(ChocolateTemplate, "chocolate", Chocolate)
MODEL_TEMPLATE(SweetTemplate, "sweet", Sweet)
MODEL_TEMPLATE(PaperCandyTemplate, "paper_candy", PaperCandy)
MODEL_TEMPLATE(RainbowItemTemplate, "rainbow_item", RainbowItem)

namespace {
// Each pool's templates, in the order the pool copies them. Every pool of OBJECT_POOLS has a case:
// a pool left out is a compile error (a switch over all of PoolId, without a default).
std::vector<const eng::Prefab*> TemplatesOf(PoolId pool) {
    switch (pool) {
    case PoolId::coinPool: return {&CoinTemplate()};
    case PoolId::gemPool: return {&GemTemplate(), &ChocolateTemplate(), &SweetTemplate(), &PaperCandyTemplate()};
    case PoolId::rainbowPool: return {&RainbowItemTemplate()};
    case PoolId::flowerArchPool: return {&FlowerArchTemplate()};
    case PoolId::redMushroomPool1: return {&RedMushroom1Template()};
    case PoolId::redMushroomPool2: return {&RedMushroom2Template()};
    case PoolId::greenMushroomPool: return {&GreenMushroomTemplate()};
    case PoolId::largePalmTreePool: return {&PalmTreeTemplate()};
    case PoolId::smallTreePool: return {&SmallTreeTemplate()};
    case PoolId::largeFlowerPool: return {&SunflowerTemplate()};
    case PoolId::mediumFlowerPool: return {&TulipsTemplate()};
    case PoolId::smallFlowerPool: return {&DaisiesTemplate()};
    case PoolId::woodBox: return {&WoodBoxTemplate()};
    case PoolId::stairsNormal: return {&StairsNormalTemplate()};
    case PoolId::stairsBoth: return {&StairsBothTemplate()};
    case PoolId::stairsLong: return {&StairsLongTemplate()};
    case PoolId::stonePool: return {&StoneTemplate()};
    case PoolId::nutPool: return {&HazelnutTemplate()};
    }
    return {}; // not a pool of the list
}
} // namespace

const std::vector<PoolContent>& PoolTemplates() {
    static const std::vector<PoolContent> pools = [] {
        std::vector<PoolContent> out;
        const auto& fields = ObjectPoolingManager::Fields();
        for (size_t i = 0; i < fields.size(); ++i) out.push_back({fields[i].name, TemplatesOf(static_cast<PoolId>(i))});
        return out;
    }();
    return pools;
}

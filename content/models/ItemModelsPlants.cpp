// The plant items and the flower arch.
#include <cmath>

#include "content/models/ItemModels.h"
#include "content/models/ItemParts.h"
#include "content/models/ModelKit.h"
#include "engine/base/Math.h"

using eng::GameObject;
using eng::MaterialPtr;
using eng::Vec3;
using model::Ball;
using model::Mat;
using model::Part;
using model::Rgb;

namespace {

MaterialPtr White() { return Mat("item.white", Rgb(255, 255, 255)); }
MaterialPtr Leaf() { return Mat("item.leaf", Rgb(72, 168, 66)); }
MaterialPtr Stem() { return Mat("item.stemGreen", Rgb(86, 172, 64)); }
MaterialPtr Eye() { return Mat("item.eye", Rgb(45, 32, 50)); }
// What ends a run wears colours no decoration wears: deep crimson, wine and a dark thorn. The
// meadow's own flowers are the bright pinks, yellows, whites and violets; a player who learns that
// from the roadside is not misled in the lane.
MaterialPtr DangerRed() { return Mat("hazard.crimson", Rgb(196, 22, 40)); }
MaterialPtr DangerWine() { return Mat("hazard.wine", Rgb(140, 18, 70)); }
MaterialPtr Thorn() { return Mat("hazard.thorn", Rgb(70, 34, 40)); }
MaterialPtr ThornTip() { return Mat("hazard.thornTip", Rgb(176, 84, 60)); }

// A friendly face on the front (-z) of a round part.
void Face(GameObject& m, Vec3 centre, float spread, float size) {
    // Sizes follow from `size`: an eye is 1.3 times as tall as wide and half as deep. The shine
    // moves left on both eyes rather than being mirrored, as if lit from one side, and sits
    // forward by the eye's half depth so that it isn't buried.
    for (float s : {-1.0f, 1.0f}) {
        Part(m, "Eye", Ball(), Eye(), centre + Vec3(spread * s, 0, 0), {size, size * 1.3f, size * 0.5f}, Vec3(0), false);
        Part(m, "EyeShine", Ball(), White(), centre + Vec3(spread * s - size * 0.15f, size * 0.3f, -size * 0.25f),
             Vec3(size * 0.35f), Vec3(0), false);
    }
}

// Stem, gills and a dotted cap whose top is at `top`.
void Mushroom(GameObject& m, Vec3 at, const MaterialPtr& cap, float capWidth, float capHeight, float top, bool face) {
    // Everything hangs from `top`, measured from `at`. The stem ends just below the middle of the
    // cap, so the joint stays hidden: a cap 2.8 high with its top at 4.5 gives a stem of 2.96.
    const float stemTop = top - capHeight * 0.55f;
    Part(m, "Stem", model::Tube(), Mat("item.stem", Rgb(250, 240, 222)), at + Vec3(0, stemTop * 0.5f, 0),
         {capWidth * 0.32f, stemTop, capWidth * 0.32f});
    Part(m, "Gills", model::Tube(), Mat("item.gill", Rgb(240, 218, 190)), at + Vec3(0, stemTop - 0.1f, 0),
         {capWidth * 0.88f, 0.25f, capWidth * 0.88f});
    Part(m, "Cap", Ball(), cap, at + Vec3(0, top - capHeight * 0.5f, 0), {capWidth, capHeight, capWidth});
    // A few big spots keep the cap readable from far away, where its texture blurs.
    const float r = capWidth * 0.5f, h = capHeight * 0.5f;
    // Five spots 72 degrees apart, alternating between two heights.
    for (int i = 0; i < 5; ++i) {
        const float a = (static_cast<float>(i) * 72.0f + 20.0f) * eng::kDeg2Rad;
        const float lift = i % 2 ? 0.55f : 0.75f;
        // Picks a point on a unit sphere at height `lift`, where the ring's radius is sqrt(1 -
        // lift²), about 0.66 for 0.75. Scaling by r and h then puts it on the flattened cap.
        // `lift` must not exceed 1, or the root has no real value.
        const Vec3 p(std::cos(a) * r * std::sqrt(1 - lift * lift), h * lift, std::sin(a) * r * std::sqrt(1 - lift * lift));
        // The factor 0.98 sinks the spots a little into the cap, so they don't hover.
        Part(m, "Spot", Ball(), White(), at + Vec3(0, top - h, 0) + p * 0.98f, {capWidth * 0.17f, capWidth * 0.1f, capWidth * 0.17f},
             Vec3(0), false);
    }
    // The stem's radius is 0.16 of the cap's width, so this offset puts the eyes right on its
    // front.
    if (face) Face(m, at + Vec3(0, stemTop * 0.55f, -capWidth * 0.16f), capWidth * 0.07f, capWidth * 0.06f);
}

// Shared by the three mushroom items. The centre is at half the height, so the box stands on the
// ground and ends at 4.5, the `top` given to each main mushroom. Change these together.
constexpr Vec3 kMushroomBox{5.0f, 4.5f, 5.0f};
constexpr Vec3 kMushroomCentre{0.0f, 2.25f, 0.0f};

void RedMushroom1(GameObject& root) {
    GameObject& m = model::PooledItem(root, "Mushroom", model::kHazardLayer, kMushroomBox, kMushroomCentre, 2.7f);
    Mushroom(m, Vec3(0), Mat("hazard.capCrimson", Rgb(196, 22, 40), "dots"), 5.2f, 2.8f, 4.5f, true);
}

void RedMushroom2(GameObject& root) {
    GameObject& m = model::PooledItem(root, "Mushroom", model::kHazardLayer, kMushroomBox, kMushroomCentre, 2.7f);
    const auto cap = Mat("item.capOrange", Rgb(250, 96, 58), "dots");
    // The big mushroom moves left and back to make room for a small one at the front right. That
    // one has no face, so the pair reads as one character.
    Mushroom(m, {-0.4f, 0, 0.3f}, cap, 4.6f, 2.4f, 4.5f, true);
    Mushroom(m, {1.7f, 0, -1.3f}, cap, 2.0f, 1.1f, 2.0f, false);
}

void GreenMushroom(GameObject& root) {
    GameObject& m = model::PooledItem(root, "Mushroom", model::kHazardLayer, kMushroomBox, kMushroomCentre, 2.7f);
    Mushroom(m, Vec3(0), Mat("item.capGreen", Rgb(112, 200, 78), "dots"), 4.8f, 3.2f, 4.5f, true);
}

// A hedge bar carried by two posts and topped by a hoop, flowers all over. It is modelled
// symmetric front to back: the pool turns it round.
void FlowerArch(GameObject& root) {
    constexpr float kBarBottom = 3.5f, kBarTop = 8.5f, kHalf = 3.6f;
    GameObject& m = model::PooledItem(root, "LargeBarigade", model::kHazardLayer, {kHalf * 2, kBarTop - kBarBottom, 2.0f},
                                      {0, (kBarBottom + kBarTop) * 0.5f, 0}, 4.0f);
    model::FarEnd(root, -1.2f); // the pool turns the arch round; its flowers stand 1.2 deep
    const auto hedge = Mat("item.hedge", Rgb(64, 148, 62), "grass");
    for (float s : {-1.0f, 1.0f})
        Part(m, "Post", model::Tube(), hedge, {kHalf * s, kBarTop * 0.5f, 0}, {1.1f, kBarTop, 1.1f});
    Part(m, "Bar", model::SoftCube(), hedge, {0, (kBarBottom + kBarTop) * 0.5f, 0}, {kHalf * 2 + 0.6f, kBarTop - kBarBottom, 1.8f});
    Part(m, "Hoop", eng::meshes::TorusArc(kHalf, 0.55f, 180.0f), hedge, {0, kBarTop - 0.2f, 0});
    // The arch's roses are the hazards' own: crimson, wine, a burnt orange and plum.
    const MaterialPtr petals[] = {DangerRed(), Mat("hazard.burntOrange", Rgb(236, 96, 30)), DangerWine(),
                                  Mat("hazard.plum", Rgb(96, 36, 130))};
    int k = 0;
    for (float z : {-0.95f, 0.95f})
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 5; ++col) {
                const float x = -2.9f + 1.45f * static_cast<float>(col) + (row % 2 ? 0.7f : 0.0f);
                if (x > 3.3f) continue;
                const float y = kBarBottom + 0.8f + 1.7f * static_cast<float>(row);
                Part(m, "Flower", Ball(), petals[k++ % 4], {x, y, z}, {0.95f, 0.95f, 0.45f}, Vec3(0), false);
            }
    for (int i = 0; i <= 6; ++i) {
        const float a = static_cast<float>(i) * 30.0f * eng::kDeg2Rad;
        Part(m, "Flower", Ball(), petals[i % 4], {std::cos(a) * kHalf, kBarTop - 0.2f + std::sin(a) * kHalf, 0}, Vec3(0.95f),
             Vec3(0), false);
    }
}

void PalmTree(GameObject& root) {
    // kHalf and kDepth size both the trigger and the side colliders, which keeps the two aligned.
    constexpr float kHalf = 2.0f, kHeight = 18.0f, kDepth = 4.0f;
    GameObject& m = model::PooledItem(root, "Train", model::kHazardLayer, {kHalf * 2, kHeight, kDepth}, {0, kHeight * 0.5f, 0}, 4.5f);
    model::SideColliders(root, kHalf, 12.0f, kDepth);
    model::FarEnd(root, 6.0f); // the fronds reach past the trunk
    const auto bark = Mat("item.palmTrunk", Rgb(166, 114, 64), "stripes");
    float y = 0.0f, x = 0.0f;
    // Six segments, each 2.75 long but only 2.6 above the last, so they overlap and show no gaps
    // at the bends. The sideways step of 0.12 goes with the 2.5 degree tilt, making a smooth lean.
    // The loop leaves x and y at the trunk's end, 0.72 and 15.6, where the crown goes.
    for (int i = 0; i < 6; ++i) {
        const float w = 1.6f - 0.12f * static_cast<float>(i);
        Part(m, "Trunk", model::Tube(), bark, {x, y + 1.35f, 0}, {w, 2.75f, w}, {0, 0, -2.5f});
        y += 2.6f;
        x += 0.12f;
    }
    const Vec3 crown(x, y, 0);
    Part(m, "Crown", Ball(), Leaf(), crown, Vec3(1.8f));
    const auto frond = Mat("item.palmLeaf", Rgb(58, 170, 72));
    for (int i = 0; i < 7; ++i) {
        // Each frond has its own pivot at the crown, so the leaf is placed along the pivot's z and
        // turns with it. The yaw spreads seven fronds evenly, and the pitch alternates between 28
        // and 36 degrees of droop.
        GameObject& pivot = model::Node(m, "Frond", crown, {28.0f + 8.0f * static_cast<float>(i % 2), 360.0f / 7 * static_cast<float>(i), 0});
        // A length of 6.8 centred at 3.2 begins 0.2 behind the pivot, so the leaf's root is hidden
        // in the crown.
        Part(pivot, "Leaf", Ball(), frond, {0, 0, 3.2f}, {1.5f, 0.35f, 6.8f});
    }
    const auto coconut = Mat("item.coconut", Rgb(120, 78, 40));
    for (int i = 0; i < 3; ++i) {
        const float a = (static_cast<float>(i) * 120.0f + 60.0f) * eng::kDeg2Rad;
        Part(m, "Coconut", Ball(), coconut, crown + Vec3(std::cos(a) * 0.9f, -0.9f, std::sin(a) * 0.9f), Vec3(0.9f));
    }
}

void SmallTree(GameObject& root) {
    GameObject& m = model::PooledItem(root, "SmallBarigade", model::kHazardLayer, {5.0f, 3.5f, 4.0f}, {0, 1.75f, 0}, 2.8f);
    const auto bush = Mat("item.bush", Rgb(62, 158, 72));
    const auto light = Mat("item.bushLight", Rgb(104, 190, 84));
    Part(m, "Body", Ball(), bush, {0, 1.6f, 0}, {4.4f, 3.0f, 3.8f});
    Part(m, "Left", Ball(), light, {-1.45f, 1.25f, -0.3f}, Vec3(2.4f));
    Part(m, "Right", Ball(), light, {1.45f, 1.2f, -0.2f}, Vec3(2.3f));
    Part(m, "Top", Ball(), bush, {0.3f, 2.5f, -0.1f}, Vec3(2.2f));
    const auto berry = DangerWine(); // dark bramble berries: the roadside bushes bear none
    const Vec3 berries[] = {{-1.2f, 2.0f, -1.4f}, {0.6f, 2.6f, -1.2f}, {1.5f, 1.5f, -1.3f}, {-0.3f, 1.2f, -1.9f}, {0.9f, 3.2f, -0.6f}};
    for (const Vec3& b : berries) Part(m, "Berry", Ball(), berry, b, Vec3(0.45f), Vec3(0), false);
}

void Sunflower(GameObject& root) {
    constexpr float kHalf = 2.0f, kHeight = 14.0f, kDepth = 4.0f, kHeadY = 11.2f;
    GameObject& m = model::PooledItem(root, "Train", model::kHazardLayer, {kHalf * 2, kHeight, kDepth}, {0, kHeight * 0.5f, 0}, 3.0f);
    model::SideColliders(root, kHalf, 12.0f, kDepth);
    Part(m, "Stem", model::Tube(), Stem(), {0, kHeadY * 0.5f, 0}, {0.9f, kHeadY, 0.9f});
    Part(m, "Leaf", Ball(), Leaf(), {-1.6f, 4.2f, 0}, {3.2f, 0.32f, 1.4f}, {0, 0, 24});
    Part(m, "Leaf", Ball(), Leaf(), {1.6f, 6.8f, 0}, {3.2f, 0.32f, 1.4f}, {0, 0, -24});
    GameObject& head = model::Node(m, "Head", {0, kHeadY, -0.4f}, {-8, 0, 0});
    // A giant red sunflower: the roadside flowers are small and bright, never crimson.
    const auto petal = Mat("hazard.petalCrimson", Rgb(178, 24, 40));
    for (int i = 0; i < 14; ++i) {
        const float deg = 360.0f / 14 * static_cast<float>(i);
        const float a = deg * eng::kDeg2Rad;
        Part(head, "Petal", Ball(), petal, {std::cos(a) * 2.25f, std::sin(a) * 2.25f, 0.1f}, {1.05f, 2.3f, 0.3f},
             {0, 0, deg - 90.0f});
    }
    Part(head, "Seeds", model::Tube(), Mat("item.seed", Rgb(112, 70, 32), "dots"), {0, 0, -0.1f}, {3.0f, 0.55f, 3.0f}, {90, 0, 0});
    Face(head, {0, 0.35f, -0.42f}, 0.55f, 0.35f);
    Part(head, "Smile", eng::meshes::TorusArc(0.5f, 0.08f, 180.0f), Eye(), {0, -0.2f, -0.42f}, Vec3(1), {0, 0, 180}, false);
}

void Tulips(GameObject& root) {
    GameObject& m = model::PooledItem(root, "SmallBarigade", model::kHazardLayer, {4.5f, 3.0f, 2.6f}, {0, 1.5f, 0}, 2.4f);
    // Thorny tulips: dark cups with spiked tips over a ring of thorns, nothing like the daisies a
    // runner may run through.
    const MaterialPtr cups[] = {DangerRed(), DangerWine(), DangerRed()};
    const Vec3 spots[] = {{-1.3f, 0, 0.3f}, {0, 0, -0.4f}, {1.3f, 0, 0.35f}};
    const float heights[] = {2.1f, 2.6f, 2.3f};
    for (int i = 0; i < 3; ++i) {
        const Vec3 p = spots[i];
        const float h = heights[i];
        Part(m, "Stem", model::Tube(), Stem(), p + Vec3(0, h * 0.5f, 0), {0.22f, h, 0.22f});
        Part(m, "Leaf", Ball(), Leaf(), p + Vec3(0.3f, 0.6f, 0), {0.35f, 1.4f, 0.15f}, {0, 0, -20});
        Part(m, "Cup", Ball(), cups[i], p + Vec3(0, h, 0), {0.95f, 1.05f, 0.95f});
        for (int t = 0; t < 3; ++t) {
            const float a = (static_cast<float>(t) * 120.0f + 90.0f) * eng::kDeg2Rad;
            Part(m, "Tip", model::Spike(), cups[i], p + Vec3(std::cos(a) * 0.28f, h + 0.55f, std::sin(a) * 0.28f), {0.4f, 0.5f, 0.4f},
                 Vec3(0), false);
        }
    }
    // They grow out of a dark bramble whose thorns stand up and out: a mass to jump, not a bed of
    // flowers to run through.
    Part(m, "Bramble", Ball(), Thorn(), {0, 0.6f, 0}, {4.2f, 1.7f, 2.4f});
    for (int t = 0; t < 6; ++t) {
        const float deg = -75.0f + 30.0f * static_cast<float>(t);
        const float a = deg * eng::kDeg2Rad;
        const float lean = 35.0f;
        Part(m, "Thorn", model::Spike(), ThornTip(), {std::sin(a) * 1.5f, 1.35f, -std::cos(a) * 0.75f}, {0.5f, 1.5f, 0.5f},
             {-lean * std::cos(a), 0, -lean * std::sin(a)}, false);
    }
}

void Daisies(GameObject& root) {
    // Untagged and on layer 0, unlike the other items here, which are on the hazard layer.
    GameObject& m = model::PooledItem(root, "Untagged", 0, {4.0f, 1.0f, 3.0f}, {0, 0.5f, 0}, 0.0f);
    Part(m, "Tuft", Ball(), Mat("item.tuft", Rgb(92, 182, 74), "grass"), {0, 0.05f, 0}, {3.6f, 0.5f, 2.6f}, Vec3(0), false);
    const auto petal = Mat("flower.white", Rgb(255, 250, 245));
    const auto heart = Mat("flower.yellow", Rgb(255, 216, 64));
    const Vec3 spots[] = {{-1.2f, 0.7f, -0.4f}, {-0.3f, 0.85f, 0.5f}, {0.6f, 0.75f, -0.6f}, {1.3f, 0.65f, 0.3f}, {0.1f, 0.6f, -0.1f}};
    for (const Vec3& p : spots) {
        // The discs lean 20 degrees towards the runner, since flat ones would be seen edge-on. The
        // heart's offset, 0.06 up and 0.02 forward, follows that lean and keeps it centred.
        Part(m, "Petals", model::Tube(), petal, p, {0.85f, 0.1f, 0.85f}, {-20, 0, 0}, false);
        Part(m, "Heart", Ball(), heart, p + Vec3(0, 0.06f, -0.02f), {0.32f, 0.18f, 0.32f}, Vec3(0), false);
    }
}
} // namespace

// These definitions supply the plant templates that PoolTemplates lists, so each function name
// must match its declaration in ItemModels.h.
MODEL_TEMPLATE(FlowerArchTemplate, "flower_arch", FlowerArch)
MODEL_TEMPLATE(RedMushroom1Template, "red_mushroom_1", RedMushroom1)
MODEL_TEMPLATE(RedMushroom2Template, "red_mushroom_2", RedMushroom2)
MODEL_TEMPLATE(GreenMushroomTemplate, "green_mushroom", GreenMushroom)
MODEL_TEMPLATE(PalmTreeTemplate, "palm_tree", PalmTree)
MODEL_TEMPLATE(SmallTreeTemplate, "small_tree", SmallTree)
MODEL_TEMPLATE(SunflowerTemplate, "sunflower", Sunflower)
MODEL_TEMPLATE(TulipsTemplate, "tulips", Tulips)
MODEL_TEMPLATE(DaisiesTemplate, "daisies", Daisies)

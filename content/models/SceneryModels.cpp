#include "content/models/SceneryModels.h"

#include <cmath>
#include <cstdint>

#include "content/models/ModelKit.h"
#include "engine/base/Math.h"

using eng::GameObject;
using eng::MaterialPtr;
using eng::Vec3;
using model::Ball;
using model::Mat;
using model::Part;
using model::Rgb;

namespace scenery {
namespace {
MaterialPtr Bark() { return Mat("scenery.bark", Rgb(132, 88, 52), "wood"); }
MaterialPtr Leaves() { return Mat("scenery.leaves", Rgb(78, 166, 70)); }
MaterialPtr White() { return Mat("item.white", Rgb(255, 255, 255)); }
} // namespace

// The same pair gives the same number in [0, 1) on every run. Negative inputs are fine, because
// the casts and products wrap as unsigned values. The constant added to b keeps the pair 0, 0 from
// hashing to zero.
float Hash01(int a, int b) {
    uint32_t h = static_cast<uint32_t>(a) * 0x9E3779B1u ^ (static_cast<uint32_t>(b) + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeping the top 24 bits lets a float hold the value exactly, so the largest result is
    // 16777215 / 16777216 and rounding cannot produce 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Kind 0 is an apple tree, 1 a pink blossom tree with white dots and 2 an orange tree; any other
// kind gets green leaves with white fruit.
void FruitTree(GameObject& parent, Vec3 pos, float s, int kind) {
    GameObject& t = model::Node(parent, "Tree", pos);
    t.transform().SetLocalScale(Vec3(s));
    model::Shadow(t, 3.6f * s);
    Part(t, "Trunk", model::Tube(), Bark(), {0, 2.5f, 0}, {1.1f, 5.0f, 1.1f});
    const MaterialPtr crown = kind == 1 ? Mat("scenery.blossom", Rgb(255, 184, 206)) : Leaves();
    Part(t, "Crown", Ball(), crown, {0, 6.6f, 0}, {6.0f, 5.2f, 6.0f});
    Part(t, "Crown", Ball(), crown, {-1.8f, 5.6f, 0.6f}, Vec3(3.6f));
    Part(t, "Crown", Ball(), crown, {1.7f, 5.8f, -0.5f}, Vec3(3.8f));
    const MaterialPtr fruit = kind == 0   ? Mat("scenery.apple", Rgb(226, 40, 48))
                              : kind == 2 ? Mat("scenery.orange", Rgb(255, 150, 30))
                                          : White();
    // Six fruits ring the crown at 60 degree steps, alternating between heights 6.0 and 7.4. The
    // radius of 2.8 is just short of the main crown's half width of 3.0, so they show at its
    // surface.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * eng::kDeg2Rad;
        Part(t, "Fruit", Ball(), fruit, {std::cos(a) * 2.8f, 6.0f + (i % 2) * 1.4f, std::sin(a) * 2.8f}, Vec3(0.6f), Vec3(0), false);
    }
}

void Pine(GameObject& parent, Vec3 pos, float s) {
    GameObject& t = model::Node(parent, "Pine", pos);
    t.transform().SetLocalScale(Vec3(s));
    model::Shadow(t, 3.0f * s);
    Part(t, "Trunk", model::Tube(), Bark(), {0, 1.5f, 0}, {1.0f, 3.0f, 1.0f});
    const auto needles = model::Skyline(Mat("scenery.pine", Rgb(40, 120, 70)));
    // Tiers narrow from 6.5 to 4.9 to 3.3 while rising 3.2 each time; being 5.0 tall, they overlap
    // and leave no gap.
    for (int i = 0; i < 3; ++i) {
        const float k = static_cast<float>(i);
        Part(t, "Tier", model::Spike(), needles, {0, 4.5f + 3.2f * k, 0}, {6.5f - 1.6f * k, 5.0f, 6.5f - 1.6f * k});
    }
}

void Bush(GameObject& parent, Vec3 pos, float s) {
    GameObject& b = model::Node(parent, "Bush", pos);
    b.transform().SetLocalScale(Vec3(s));
    model::Shadow(b, 2.0f * s);
    // A blue-green hedge: the lane's bush, which must be jumped, is another green and bears berries.
    const auto leaf = Mat("scenery.hedge", Rgb(44, 128, 96));
    Part(b, "Ball", Ball(), leaf, {0, 1.0f, 0}, {3.2f, 2.4f, 2.8f});
    Part(b, "Ball", Ball(), Mat("scenery.hedgeLight", Rgb(84, 162, 112)), {1.2f, 0.8f, 0.3f}, Vec3(1.9f));
    Part(b, "Ball", Ball(), leaf, {-1.1f, 0.7f, -0.2f}, Vec3(1.7f));
}

void FlowerClump(GameObject& parent, Vec3 pos, int colour) {
    static const char* names[] = {"flower.pink", "flower.yellow", "flower.white", "flower.violet", "flower.red"};
    static const eng::Vec4 colours[] = {Rgb(255, 140, 190), Rgb(255, 216, 64), Rgb(255, 250, 245), Rgb(176, 120, 240),
                                        Rgb(236, 52, 70)};
    // Wraps any number, negative ones too, into the five colours: 7 gives 2 (white) and -1 gives 4
    // (red). The name and colour arrays must stay in the same order, and a sixth entry needs the
    // 5s here changed.
    const int c = ((colour % 5) + 5) % 5;
    const auto petal = Mat(names[c], colours[c]);
    const auto stem = Mat("item.stemGreen", Rgb(86, 172, 64));
    GameObject& g = model::Node(parent, "Flowers", pos);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 90.0f * eng::kDeg2Rad + 0.4f;
        const Vec3 p(std::cos(a) * 0.9f, 0, std::sin(a) * 0.9f);
        // The four stems are 1.0, 1.3, 1.6 and 1.0 tall; each is centred at half its height so
        // that its foot is on the ground.
        const float h = 1.0f + 0.3f * static_cast<float>(i % 3);
        Part(g, "Stem", model::Tube(), stem, p + Vec3(0, h * 0.5f, 0), {0.15f, h, 0.15f}, Vec3(0), false);
        Part(g, "Bloom", Ball(), petal, p + Vec3(0, h, 0), {0.8f, 0.45f, 0.8f}, Vec3(0), false);
    }
}

// The ball is centred on pos with its lower half buried, so doubling y makes size.y the height
// that shows: 10 gives a ball 20 tall.
void Hill(GameObject& parent, Vec3 pos, Vec3 size) {
    Part(parent, "Hill", Ball(), model::Skyline(Mat("scenery.hill", Rgb(124, 198, 92), "grass")), pos, {size.x, size.y * 2.0f, size.z}, Vec3(0),
         false);
}

void Fence(GameObject& parent, float x, float z0, float z1) {
    const auto paint = Mat("scenery.fence", Rgb(250, 246, 236));
    GameObject& f = model::Node(parent, "Fence", {x, 0, 0});
    const float len = z1 - z0;
    for (float y : {0.9f, 1.9f}) Part(f, "Rail", model::Cube(), paint, {0, y, z0 + len * 0.5f}, {0.25f, 0.35f, len});
    // The 0.01 allowance keeps rounding from dropping the last picket. From 0 to 20 they stand at
    // 0, 5, 10, 15 and 20; from 0 to 12 the last is at 10 while the rails run on to 12.
    for (float z = z0; z <= z1 + 0.01f; z += 5.0f) {
        Part(f, "Picket", model::Cube(), paint, {0, 1.25f, z}, {0.45f, 2.5f, 0.45f});
        Part(f, "Point", model::Spike(), paint, {0, 2.75f, z}, {0.55f, 0.5f, 0.55f}, Vec3(0), false);
    }
}

// Shore, water and lily pads lie at rising heights, 0.03, 0.08 and 0.14, so their flat tops do not
// coincide and flicker.
void Pond(GameObject& parent, Vec3 pos, eng::Vec2 size) {
    GameObject& p = model::Node(parent, "Pond", pos);
    Part(p, "Shore", model::Tube(), Mat("scenery.sand", Rgb(236, 214, 160)), {0, 0.03f, 0}, {size.x + 2.0f, 0.06f, size.y + 2.0f},
         Vec3(0), false);
    Part(p, "Water", model::Tube(), Mat("scenery.water", Rgb(96, 178, 240)), {0, 0.08f, 0}, {size.x, 0.06f, size.y}, Vec3(0), false);
    const auto pad = Mat("scenery.lilypad", Rgb(70, 170, 80));
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 1.7f;
        Part(p, "LilyPad", model::Tube(), pad, {std::cos(a) * size.x * 0.3f, 0.14f, std::sin(a) * size.y * 0.3f}, {1.4f, 0.04f, 1.4f},
             Vec3(0), false);
    }
    const auto reed = Mat("scenery.reed", Rgb(110, 150, 60));
    for (int i = 0; i < 6; ++i) {
        // Angles run from 3.6 to 6.1 radians, where the sine is negative, so the reeds line only
        // the -z bank. The factor 0.52 sets them just past the water's edge at 0.5.
        const float a = static_cast<float>(i) * 0.5f + 3.6f;
        Part(p, "Reed", model::Tube(), reed, {std::cos(a) * size.x * 0.52f, 1.2f, std::sin(a) * size.y * 0.52f}, {0.18f, 2.4f, 0.18f},
             Vec3(0), false);
    }
}

void Barn(GameObject& parent, Vec3 pos, float yawDeg) {
    GameObject& b = model::Node(parent, "Barn", pos, {0, yawDeg, 0});
    const auto red = Mat("scenery.barn", Rgb(200, 56, 52), "wood");
    const auto roof = Mat("scenery.roof", Rgb(120, 70, 60));
    const auto trim = Mat("scenery.fence", Rgb(250, 246, 236));
    Part(b, "Walls", model::Cube(), red, {0, 4.0f, 0}, {10.0f, 8.0f, 12.0f});
    // Tilted by 38 degrees, each 6.6 wide slab spans about 2.6 to either side of its centre, so
    // the two meet over the middle and reach 5.2, just past the walls at 5.0.
    for (float s : {-1.0f, 1.0f})
        Part(b, "Roof", model::Cube(), roof, {s * 2.6f, 9.6f, 0}, {6.6f, 0.6f, 13.0f}, {0, 0, -s * 38.0f});
    Part(b, "Gable", model::Cube(), red, {0, 8.6f, 0}, {5.4f, 2.2f, 11.9f});
    Part(b, "Door", model::Cube(), trim, {0, 2.6f, -6.05f}, {4.0f, 5.2f, 0.15f});
    // Lies 0.05 in front of the white door and is 0.6 smaller both ways, which leaves a 0.3 white
    // frame around it.
    Part(b, "DoorInset", model::Cube(), red, {0, 2.6f, -6.1f}, {3.4f, 4.6f, 0.15f});
}

void HayBale(GameObject& parent, Vec3 pos) {
    // The quarter turn about z lays the tube on its side along x, so its 2.8 width becomes its
    // height and a centre at 1.4 rests it on the ground.
    Part(parent, "HayBale", model::Tube(), Mat("scenery.hay", Rgb(240, 204, 96), "stripes"), pos + Vec3(0, 1.4f, 0), {2.8f, 3.0f, 2.8f},
         {0, 0, 90});
}

void Rock(GameObject& parent, Vec3 pos, float s) {
    // Sandstone, not the grey of the stones in the lanes.
    Part(parent, "Rock", Ball(), Mat("scenery.sandstone", Rgb(204, 186, 154)), pos + Vec3(0, 0.5f * s, 0), {2.4f * s, 1.6f * s, 2.0f * s},
         {0, 37.0f * s, 0});
}

void Toadstool(GameObject& parent, Vec3 pos, float s) {
    GameObject& t = model::Node(parent, "Toadstool", pos);
    t.transform().SetLocalScale(Vec3(s));
    // A brown-capped toadstool: the red spotted cap belongs to the mushrooms in the lanes.
    Part(t, "Stem", model::Tube(), Mat("scenery.stalk", Rgb(238, 228, 206)), {0, 0.6f, 0}, {0.5f, 1.2f, 0.5f});
    Part(t, "Cap", Ball(), Mat("scenery.porcini", Rgb(150, 96, 60)), {0, 1.3f, 0}, {1.6f, 0.9f, 1.6f});
}

void Cloud(GameObject& parent, Vec3 pos, float s) {
    GameObject& c = model::Node(parent, "Cloud", pos);
    c.transform().SetLocalScale(Vec3(s));
    const auto white = model::Skyline(Mat("scenery.cloud", Rgb(255, 255, 255)));
    const Vec3 puffs[] = {{0, 0, 0}, {-3.0f, -0.6f, 0.5f}, {3.2f, -0.5f, -0.3f}, {-1.2f, 1.3f, 0}, {1.4f, 1.0f, 0.4f}};
    const float sizes[] = {6.0f, 4.2f, 4.6f, 3.8f, 3.6f};
    // Offsets and sizes are paired by index, so a new puff needs an entry in both arrays and a
    // higher count here.
    for (int i = 0; i < 5; ++i) Part(c, "Puff", Ball(), white, puffs[i], Vec3(sizes[i], sizes[i] * 0.72f, sizes[i]), Vec3(0), false);
}

} // namespace scenery

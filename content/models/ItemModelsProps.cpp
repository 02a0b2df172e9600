// Stairways to the clouds, the crate, the boulder and the hazelnut.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/models/ItemModels.h"
#include "content/models/ItemParts.h"
#include "content/models/ModelKit.h"
#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicBody.h"
#include "game/track/hazelnut.h"
#include "game/track/stair.h"
#include "game/track/stairs.h"

using eng::GameObject;
using eng::MaterialPtr;
using eng::Vec3;
using model::Ball;
using model::Mat;
using model::Part;
using model::Rgb;

namespace {
constexpr float kStairHeight = 40.0f;
constexpr float kStairWidth = 5.6f;

struct Flight {
    int steps;
    float run; // depth of one step
};

MaterialPtr StepMat(int i) {
    static const MaterialPtr mats[] = {Mat("item.stairPink", Rgb(255, 192, 216)), Mat("item.stairBlue", Rgb(182, 216, 255)),
                                       Mat("item.stairMint", Rgb(190, 240, 210)), Mat("item.stairLemon", Rgb(255, 240, 170))};
    return mats[i % 4];
}

// Solid steps from the ground, rising along +z from z0 (or falling when `down`).
float Steps(GameObject& m, float z0, Flight f, bool down) {
    const float rise = kStairHeight / static_cast<float>(f.steps);
    for (int i = 0; i < f.steps; ++i) {
        const float h = rise * static_cast<float>(down ? f.steps - i : i + 1);
        Part(m, "Step", model::Cube(), StepMat(i), {0, h * 0.5f, z0 + f.run * (static_cast<float>(i) + 0.5f)},
             {kStairWidth, h, f.run});
    }
    return z0 + f.run * static_cast<float>(f.steps);
}

// The cloud on top of a stairway, centred at depth z; returns the depth where its puffs end.
float Cloud(GameObject& m, float z) {
    const auto cloud = Mat("item.cloud", Rgb(255, 255, 255));
    const Vec3 puffs[] = {{0, 0, 0}, {-2.4f, -0.4f, 0.6f}, {2.4f, -0.3f, -0.4f}, {-1.0f, 1.1f, -0.6f}, {1.2f, 0.9f, 0.8f}};
    const float sizes[] = {5.0f, 3.6f, 3.8f, 3.2f, 3.0f};
    float end = z;
    for (int i = 0; i < 5; ++i) {
        Part(m, "Cloud", Ball(), cloud, puffs[i] + Vec3(0, kStairHeight + 0.8f, z), Vec3(sizes[i], sizes[i] * 0.7f, sizes[i]));
        end = std::max(end, z + puffs[i].z + sizes[i] * 0.5f);
    }
    return end;
}

// Each stairway is one fatal volume from the ground to above the flight ceiling, so a runner can
// neither run nor fly through it: it must change lanes.
GameObject& Stairway(GameObject& root, float length) {
    GameObject& m = model::PooledItem(root, "Stair", model::kHazardLayer, {kStairWidth + 0.4f, kStairHeight, length},
                                      {0, kStairHeight * 0.5f, length * 0.5f}, 0.0f);
    for (float z = 2.5f; z < length; z += 5.0f) model::Shadow(model::Node(root, "Shadow", {0, 0, z}), 3.4f);
    root.AddComponent<stair>();
    // A stairway inside a cave would pierce its roof; this part notices the cave and takes the
    // stairway away. It needs a body: the cave does not move either. It is no hazard of its own
    // (the stairway's volume is), and it sits between runner and flight height, where no coin or
    // prop beside it can meet it.
    GameObject& sense = model::Node(root, "Cave Sense");
    auto& box = sense.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {kStairWidth, 10.0f, length};
    box.center = {0, 15.0f, length * 0.5f};
    sense.AddComponent<eng::KinematicBody>();
    sense.AddComponent<stairs>();
    return m;
}

void StairsNormal(GameObject& root) {
    constexpr Flight f{14, 1.2f};
    GameObject& m = Stairway(root, f.run * static_cast<float>(f.steps));
    model::FarEnd(root, std::max(f.run * static_cast<float>(f.steps), Cloud(m, Steps(m, 0.0f, f, false) - 1.5f)));
}

void StairsBoth(GameObject& root) {
    constexpr Flight f{12, 1.0f};
    constexpr float kLanding = 4.0f;
    GameObject& m = Stairway(root, f.run * static_cast<float>(f.steps) * 2 + kLanding);
    const float top = Steps(m, 0.0f, f, false);
    Part(m, "Landing", model::Cube(), StepMat(1), {0, kStairHeight * 0.5f, top + kLanding * 0.5f}, {kStairWidth, kStairHeight, kLanding});
    Cloud(m, top + kLanding * 0.5f);
    Steps(m, top + kLanding, f, true);
}

void StairsLong(GameObject& root) {
    constexpr Flight f{20, 1.5f};
    GameObject& m = Stairway(root, f.run * static_cast<float>(f.steps));
    const float end = Steps(m, 0.0f, f, false);
    const auto rail = Mat("item.stairRail", Rgb(214, 160, 24)); // not the toys' yellow beside the track
    for (float s : {-1.0f, 1.0f})
        for (int i = 0; i < f.steps; i += 4) {
            const float z = f.run * (static_cast<float>(i) + 0.5f);
            const float h = kStairHeight / static_cast<float>(f.steps) * static_cast<float>(i + 1);
            Part(m, "Baluster", model::Tube(), rail, {s * kStairWidth * 0.5f, h + 1.0f, z}, {0.25f, 2.0f, 0.25f});
        }
    model::FarEnd(root, std::max(end, Cloud(m, end - 2.0f)));
}

void WoodBox(GameObject& root) {
    constexpr float kSize = 4.0f;
    GameObject& m = model::PooledItem(root, "SmallBarigade", model::kHazardLayer, Vec3(kSize), {0, kSize * 0.5f, 0}, 3.0f);
    const auto dark = Mat("item.woodDark", Rgb(128, 82, 44), "wood");
    Part(m, "Crate", model::SoftCube(), Mat("item.wood", Rgb(196, 136, 74), "wood"), {0, kSize * 0.5f, 0}, Vec3(kSize - 0.1f));
    const float h = kSize * 0.5f - 0.2f;
    for (float x : {-h, h})
        for (float z : {-h, h}) Part(m, "Corner", model::Cube(), dark, {x, kSize * 0.5f, z}, {0.5f, kSize, 0.5f});
    for (float y : {0.25f, kSize - 0.25f})
        for (float z : {-h, h}) Part(m, "Frame", model::Cube(), dark, {0, y, z}, {kSize, 0.5f, 0.5f});
    for (float z : {-h - 0.05f, h + 0.05f})
        Part(m, "Brace", model::Cube(), dark, {0, kSize * 0.5f, z}, {0.45f, kSize * 1.2f, 0.3f}, {0, 0, 45});
}

void Stone(GameObject& root) {
    GameObject& m = model::PooledItem(root, "SmallBarigade", model::kHazardLayer, {4.2f, 3.0f, 3.6f}, {0, 1.5f, 0}, 2.6f);
    const auto stone = Mat("item.stone", Rgb(150, 152, 164));
    Part(m, "Boulder", Ball(), stone, {0, 1.35f, 0}, {4.0f, 2.9f, 3.4f}, {0, 20, 8});
    Part(m, "Pebble", Ball(), Mat("item.stoneLight", Rgb(184, 186, 196)), {1.7f, 0.5f, -1.0f}, {1.5f, 1.0f, 1.3f});
    Part(m, "Pebble", Ball(), stone, {-1.8f, 0.4f, -0.6f}, {1.1f, 0.8f, 1.0f});
    Part(m, "Moss", Ball(), Mat("item.moss", Rgb(98, 176, 72), "grass"), {-0.3f, 2.6f, 0.2f}, {2.2f, 0.6f, 1.8f}, Vec3(0), false);
}

constexpr float kNutHangs = 7.6f; // just above the runner's head, under the twig

// The nut drops from the twig and bounces once on the ground.
eng::AnimationClipPtr NutFallClip() {
    static const auto clip = std::make_shared<const eng::AnimationClip>(eng::AnimationClip{
        "nut_fall 1", 0.8f, false, [](GameObject& root, float t) {
            eng::Transform* model = root.transform().Find("Model");
            eng::Transform* nut = model ? model->Find("Nut") : nullptr;
            if (!nut) return;
            constexpr float kGravity = 60.0f;
            const float landed = std::sqrt(2.0f * kNutHangs / kGravity);
            const float after = t - landed;
            eng::Vec3 p = nut->localPosition();
            p.y = after < 0.0f ? kNutHangs - 0.5f * kGravity * t * t
                : after < 0.2f ? 0.6f * std::sin(after / 0.2f * 3.1415927f)
                               : 0.0f;
            nut->SetLocalPosition(p);
        }});
    return clip;
}

// The nut hangs from a branch that reaches in from +x (a nut placed on the left is mirrored so its
// branch comes from the left edge) and drops as the runner comes near; its volume is on the ground
// all along.
void Hazelnut(GameObject& root) {
    GameObject& m = model::PooledItem(root, "SmallBarigade", model::kHazardLayer, {2.6f, 2.8f, 2.6f}, {0, 1.4f, 0}, 1.5f);
    root.AddComponent<eng::Animation>().AddClip(NutFallClip());
    root.AddComponent<hazelnut>();
    GameObject& nut = model::Node(m, "Nut", {0, kNutHangs, 0});
    Part(nut, "Shell", Ball(), Mat("item.nut", Rgb(172, 110, 56)), {0, 1.15f, 0}, {2.2f, 2.3f, 2.2f});
    Part(nut, "Cap", Ball(), Mat("item.nutCap", Rgb(206, 176, 96), "stripes"), {0, 2.1f, 0}, {2.35f, 1.0f, 2.35f});
    Part(nut, "Tip", model::Spike(), Mat("item.nutCap", Rgb(206, 176, 96), "stripes"), {0, 2.75f, 0}, {0.5f, 0.6f, 0.5f});
    GameObject& branch = model::Node(m, "Branch", {0, kNutHangs + 3.9f, 0});
    const auto bark = Mat("item.bark", Rgb(128, 84, 50), "wood");
    Part(branch, "Bough", model::Tube(), bark, {5.0f, 0.6f, 0}, {0.8f, 10.0f, 0.8f}, {0, 0, 80});
    Part(branch, "Twig", model::Tube(), bark, {0.2f, -0.6f, 0}, {0.25f, 1.6f, 0.25f});
    const auto leaf = Mat("item.leaf", Rgb(72, 168, 66));
    const Vec3 leaves[] = {{1.2f, 0.6f, 0.6f}, {3.4f, 1.3f, -0.7f}, {6.0f, 1.8f, 0.5f}, {8.2f, 2.3f, -0.4f}};
    for (const Vec3& l : leaves) Part(branch, "Leaf", Ball(), leaf, l, {1.8f, 0.35f, 1.1f}, {0, 30, 10});
}
} // namespace

MODEL_TEMPLATE(WoodBoxTemplate, "wood_box", WoodBox)
MODEL_TEMPLATE(StairsNormalTemplate, "stairs_normal", StairsNormal)
MODEL_TEMPLATE(StairsBothTemplate, "stairs_both", StairsBoth)
MODEL_TEMPLATE(StairsLongTemplate, "stairs_long", StairsLong)
MODEL_TEMPLATE(StoneTemplate, "stone", Stone)
MODEL_TEMPLATE(HazelnutTemplate, "hazelnut", Hazelnut)

#include "content/models/PowerUpModels.h"

#include "content/models/ModelKit.h"
#include "engine/anim/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/DestroyPowerUp.h"
#include "game/track/LoopWhileShown.h"
#include "game/track/PowerUpGenerator.h"

using eng::GameObject;
using eng::Vec3;
using model::Ball;
using model::Mat;
using model::Part;
using model::Rgb;

namespace {
// Pick-ups are bigger than coins and stand a little higher: a runner in their lane takes them, a
// runner jumping over them may not.
constexpr Vec3 kPickupBox{3.4f, 3.4f, 3.4f};

void Loop(GameObject& g, eng::TweenParams p, const char* name, eng::Ease ease = eng::Ease::EaseInOutQuad) {
    p.space = eng::TweenSpace::Local;
    p.loop = eng::TweenLoop::PingPong;
    p.ease = ease;
    p.name = name;
    // Several loops may share an object; each keeps the rest pose the object had when it was added.
    auto& loop = g.AddComponent<LoopWhileShown>();
    loop.params = std::move(p);
    loop.restEuler = g.transform().localEulerAngles();
    loop.restPosition = g.transform().localPosition();
}

// Up and down: alive on the track. A bob is a move, far cheaper per frame than a turn, and each
// model is built facing the runner, so none needs turning to read.
void Bob(GameObject& g, float bob) { Loop(g, eng::TweenParams::MoveTo({0, bob, 0}, 0.8f, eng::Axis::Y), "bob"); }

// Tag, trigger and clean-up for a pick-up; returns the node its looks go under. The looks are
// built upright and facing the runner (-z): the node undoes the pose the track places the
// template with, and the clean-up marker sits at the volume's back in world terms.
GameObject& PickUp(GameObject& root, const char* tag, Vec3 boxCentre, float shadow) {
    root.tag = tag;
    auto& box = root.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = kPickupBox;
    box.center = boxCentre;
    const eng::Quat undo = glm::inverse(eng::QuatFromEuler(PowerUpGenerator::PoseFor(root.name).eulerDegrees));
    GameObject& upright = model::Node(root, "Upright");
    upright.transform().SetLocalRotation(undo);
    model::Node(root, "Clean Up", undo * Vec3(0, 0, boxCentre.z + kPickupBox.z * 0.5f)).AddComponent<DestroyPowerUp>();
    if (shadow > 0.0f) model::Shadow(root, shadow);
    GameObject& looks = model::Node(upright, "Model");
    Bob(looks, 0.6f);
    return looks;
}

// A sparkling ring around a pick-up, so every power-up reads as one from afar.
void Halo(GameObject& m, eng::Vec4 color, const char* material, float radius, float y = 0.0f) {
    Part(m, "Halo", eng::meshes::TorusArc(radius, 0.09f, 360.0f), Mat(material, color), {0, y, 0.4f}, Vec3(1), Vec3(0),
         false);
}

// --- Shared looks (the pick-up and the runner's version differ in size and material set) ---

// A horseshoe magnet, open end up, in the x-y plane; about 2.8 wide and 3 tall around its centre.
void Horseshoe(GameObject& m, const std::string& set) {
    const auto red = Mat(set + ".magnetRed", Rgb(226, 38, 46));
    const auto steel = Mat(set + ".magnetSteel", Rgb(225, 232, 240));
    Part(m, "Bend", eng::meshes::TorusArc(1.0f, 0.42f, 180.0f), red, {0, -0.3f, 0}, Vec3(1), {0, 0, 180});
    for (float s : {-1.0f, 1.0f}) {
        Part(m, "Arm", model::Tube(), red, {1.0f * s, 0.35f, 0}, {0.84f, 1.3f, 0.84f});
        Part(m, "Tip", model::Tube(), steel, {1.0f * s, 1.3f, 0}, {0.86f, 0.6f, 0.86f});
    }
}

// Four wings on a slim body, spread in the x-y plane. Each side hangs on a hinge so it can flap.
void Wings(GameObject& m, const std::string& set, float span, bool flap) {
    const auto upper = Mat(set + ".wingUpper", Rgb(255, 140, 40));
    const auto lower = Mat(set + ".wingLower", Rgb(255, 96, 170));
    const auto spot = Mat(set + ".wingSpot", Rgb(255, 246, 210));
    const auto body = Mat(set + ".wingBody", Rgb(70, 40, 60));
    const float k = span / 6.0f;
    Part(m, "WingBody", model::Pill(), body, {0, 0, 0}, {0.5f * k, 1.0f * k, 0.5f * k});
    for (float s : {-1.0f, 1.0f}) {
        GameObject& hinge = model::Node(m, s < 0 ? "HingeL" : "HingeR");
        Part(hinge, "Upper", Ball(), upper, {1.45f * k * s, 0.75f * k, 0}, {2.7f * k, 2.3f * k, 0.18f * k}, {0, 0, 18.0f * s},
             false);
        Part(hinge, "Lower", Ball(), lower, {1.05f * k * s, -0.85f * k, 0}, {1.8f * k, 1.7f * k, 0.2f * k},
             {0, 0, -28.0f * s}, false);
        Part(hinge, "Spot", Ball(), spot, {1.9f * k * s, 1.05f * k, -0.1f * k}, {0.7f * k, 0.6f * k, 0.1f * k}, Vec3(0),
             false);
        Part(hinge, "Antenna", model::Tube(), body, {0.3f * k * s, 1.45f * k, 0}, {0.07f * k, 0.9f * k, 0.07f * k},
             {0, 0, -22.0f * s}, false);
        if (!flap) continue;
        hinge.transform().SetLocalEulerAngles({0, -10.0f * s, 0});
        Loop(hinge, eng::TweenParams::RotateTo({0, 40.0f * s, 0}, 0.22f, eng::Axis::Y), "flap");
    }
}

// A broomstick along z, star at the front (+z), straw at the back; about 10 long.
void Broom(GameObject& m, const std::string& set) {
    const auto wood = Mat(set + ".broomWood", Rgb(150, 92, 48));
    const auto straw = Mat(set + ".broomStraw", Rgb(250, 206, 80));
    const auto band = Mat(set + ".broomBand", Rgb(150, 60, 200));
    const auto star = Mat(set + ".broomStar", Rgb(255, 236, 90));
    Part(m, "Stick", model::Tube(), wood, {0, 0, 1.2f}, {0.42f, 8.6f, 0.42f}, {90, 0, 0});
    Part(m, "Straw", model::Spike(), straw, {0, 0, -3.9f}, {1.9f, 2.4f, 1.9f}, {90, 0, 0});
    Part(m, "Band", model::Tube(), band, {0, 0, -2.8f}, {0.8f, 0.35f, 0.8f}, {90, 0, 0});
    Part(m, "Star", model::Gem(), star, {0, 0.3f, 5.9f}, {1.6f, 1.6f, 0.6f});
    Part(m, "StarGlow", Ball(), Mat(set + ".broomGlow", Rgb(255, 255, 220)), {0, 0.3f, 5.95f}, Vec3(0.6f), Vec3(0), false);
}

// A unicorn standing on y = 0, facing +z, its back at about 3 high; about 6 long.
void UnicornBody(GameObject& m, const std::string& set) {
    const auto white = Mat(set + ".unicornWhite", Rgb(252, 250, 255));
    const auto mane = Mat(set + ".unicornMane", Rgb(255, 120, 200));
    const auto mane2 = Mat(set + ".unicornMane2", Rgb(150, 120, 255));
    const auto gold = Mat(set + ".unicornGold", Rgb(255, 200, 50));
    const auto eye = Mat(set + ".unicornEye", Rgb(40, 30, 60));
    const auto hoof = Mat(set + ".unicornHoof", Rgb(200, 160, 230));
    // Wider than the rider's skirt, so it shows on both sides of her; the head is held high and
    // forward, so the horn shows over her shoulder from behind.
    Part(m, "Body", Ball(), white, {0, 2.3f, 0}, {3.0f, 2.3f, 5.2f});
    Part(m, "Neck", model::Pill(), white, {0, 4.4f, 2.6f}, {1.2f, 1.5f, 1.2f}, {28, 0, 0});
    Part(m, "Head", Ball(), white, {0, 6.0f, 3.5f}, {1.4f, 1.4f, 2.1f}, {20, 0, 0});
    Part(m, "Snout", Ball(), Mat(set + ".unicornSnout", Rgb(255, 215, 230)), {0, 5.6f, 4.4f}, {1.05f, 0.85f, 0.95f});
    Part(m, "Horn", model::Spike(), gold, {0, 7.2f, 3.95f}, {0.42f, 2.0f, 0.42f}, {25, 0, 0});
    for (float s : {-1.0f, 1.0f}) {
        Part(m, "Eye", Ball(), eye, {0.6f * s, 6.2f, 3.9f}, {0.2f, 0.3f, 0.2f}, Vec3(0), false);
        Part(m, "Ear", model::Spike(), white, {0.4f * s, 6.75f, 3.1f}, {0.32f, 0.7f, 0.32f}, {-10, 0, -15.0f * s}, false);
    }
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i);
        Part(m, "Mane", Ball(), i % 2 ? mane2 : mane, {0, 6.6f - 0.6f * t, 3.0f - 0.45f * t}, {0.6f, 1.0f, 0.8f},
             {30, 0, 0}, false);
    }
    Part(m, "Tail", Ball(), mane, {0, 2.7f, -2.9f}, {0.7f, 1.7f, 0.9f}, {-35, 0, 0});
    Part(m, "Tail2", Ball(), mane2, {0, 1.9f, -3.2f}, {0.55f, 1.3f, 0.65f}, {-20, 0, 0}, false);
    // A gallop caught mid-stride: front legs reaching, hind legs pushing off.
    const struct {
        float x, z, tilt;
    } legs[4] = {{-0.9f, 1.5f, -22}, {0.9f, 1.7f, -12}, {-0.9f, -1.6f, 18}, {0.9f, -1.4f, 26}};
    for (const auto& l : legs) {
        GameObject& hip = model::Node(m, "Leg", {l.x, 1.9f, l.z}, {l.tilt, 0, 0});
        Part(hip, "Shank", model::Tube(), white, {0, -0.85f, 0}, {0.5f, 1.7f, 0.5f});
        Part(hip, "Hoof", model::Tube(), hoof, {0, -1.75f, 0}, {0.6f, 0.3f, 0.6f});
    }
}

// --- Pick-ups ---

void MagnetPickUp(GameObject& root) {
    GameObject& m = PickUp(root, "MagnetPower", Vec3(0), 1.5f);
    Horseshoe(m, "pickup");
    Halo(m, Rgb(255, 250, 160), "pickup.haloMagnet", 2.1f, 0.1f);
}

void ButterflyPickUp(GameObject& root) {
    GameObject& m = PickUp(root, "JatPackPower", Vec3(0), 1.5f);
    Wings(m, "pickup", 4.2f, true);
}

void BoosterPickUp(GameObject& root) {
    GameObject& m = PickUp(root, "BoostPower", Vec3(0), 1.5f);
    const auto gold = Mat("pickup.boostGold", Rgb(255, 196, 36));
    const auto face = Mat("pickup.boostFace", Rgb(255, 232, 120));
    const auto green = Mat("pickup.boostGreen", Rgb(60, 210, 90));
    // Two big coins, one ahead of the other: twice the coins.
    for (float s : {-1.0f, 1.0f}) {
        Part(m, "Coin", model::Tube(), gold, {0.7f * s, 0.35f * s, 0.25f * s}, {2.0f, 0.34f, 2.0f}, {90, 0, 0});
        Part(m, "Face", model::Tube(), face, {0.7f * s, 0.35f * s, 0.25f * s - 0.04f}, {1.4f, 0.4f, 1.4f}, {90, 0, 0});
    }
    Part(m, "Arrow", model::Spike(), green, {0, 1.95f, -0.5f}, {1.2f, 1.0f, 0.5f});
    Part(m, "ArrowStem", model::Cube(), green, {0, 1.2f, -0.5f}, {0.5f, 0.8f, 0.4f});
    Halo(m, Rgb(120, 255, 140), "pickup.haloBoost", 2.0f);
}

void BoomStickPickUp(GameObject& root) {
    GameObject& m = PickUp(root, "BoomStick", Vec3(0), 1.5f);
    // Turned across the lane and tipped up, so the runner sees the whole broom and its star.
    GameObject& tilt = model::Node(m, "Tilt", {0, -0.3f, 0}, {-30, 60, 0});
    tilt.transform().SetLocalScale(Vec3(0.5f));
    Broom(tilt, "pickup");
    Halo(m, Rgb(220, 170, 255), "pickup.haloBroom", 2.0f);
}

void UnicornPickUp(GameObject& root) {
    // The unicorn stands on the ground (1 below its root), the others float.
    GameObject& m = PickUp(root, "Unicorn", {0, 1.5f, 0}, 1.8f);
    GameObject& small = model::Node(m, "Figure", {0, -1.0f, 0}, {0, 210, 0});
    small.transform().SetLocalScale(Vec3(0.5f));
    UnicornBody(small, "pickup");
    Halo(m, Rgb(255, 170, 230), "pickup.haloUnicorn", 2.3f, 1.6f);
}
} // namespace

MODEL_TEMPLATE(MagnetPowerUpTemplate, "magnet", MagnetPickUp)
MODEL_TEMPLATE(ButterflyPowerUpTemplate, "butterfly", ButterflyPickUp)
MODEL_TEMPLATE(BoosterPowerUpTemplate, "2x booster", BoosterPickUp)
MODEL_TEMPLATE(BoomStickPowerUpTemplate, "boomstick", BoomStickPickUp)
MODEL_TEMPLATE(UnicornPowerUpTemplate, "unicorn", UnicornPickUp)

std::vector<const eng::Prefab*> PowerUpTemplates() {
    return {&MagnetPowerUpTemplate(), &ButterflyPowerUpTemplate(), &BoosterPowerUpTemplate(), &BoomStickPowerUpTemplate(),
            &UnicornPowerUpTemplate()};
}

// --- The runner's looks (near the camera: not bent with the world) ---

void BuildRunnerMagnet(GameObject& holder) {
    GameObject& m = model::Node(holder, "Model", {0, 2.6f, 0.6f}, {-15, 0, 0});
    m.transform().SetLocalScale(Vec3(0.65f));
    Horseshoe(m, "power");
    Loop(m, eng::TweenParams::MoveTo({0, 3.1f, 0.6f}, 0.5f, eng::Axis::Y), "bob");
}

void BuildButterflyWings(GameObject& holder) {
    GameObject& m = model::Node(holder, "Model", {0, 0, -0.4f});
    Wings(m, "power", 6.8f, true);
}

void BuildBoomStick(GameObject& holder) {
    GameObject& m = model::Node(holder, "Model", {0, 1.0f, 0.0f}, {-10, 0, 0});
    Broom(m, "power");
}

void BuildUnicorn(GameObject& holder) {
    GameObject& m = model::Node(holder, "Model");
    UnicornBody(m, "power");
    model::Shadow(m, 2.8f);
    // Only the tail swishes: a rising and falling back would slide under the rider, who is not
    // part of this model.
    if (eng::Transform* tail = m.transform().Find("Tail")) {
        tail->gameObject().transform().SetLocalEulerAngles({-35, -20, 0});
        Loop(tail->gameObject(), eng::TweenParams::RotateTo({-35, 20, 0}, 0.4f, eng::Axis::Y), "swish");
    }
}

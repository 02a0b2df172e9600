// The main menu's backdrop: a meadow seen from the path, the selected character in front, the
// windmill, pinwheels, butterflies and balloons moving behind. It reuses the track's scenery
// models, flat (the run's bend of the world is for the endless track, not for a standing view).
#include <algorithm>
#include <cmath>
#include <functional>

#include "content/models/ModelKit.h"
#include "content/models/RunnerModel.h"
#include "content/models/SceneryModels.h"
#include "content/models/RunnerClips.h"
#include "content/scenes/MainMenuScene.h"
#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Render.h"
#include "game/ui/DemoPlayerPose.h"
#include "game/ui/MyButtonScript.h"

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float kTau = 6.2831853f;

// Standing at ease: a slow breath, the arms swaying a little, the head looking about.
void IdlePose(GameObject& g, float t) {
    const float breath = std::sin(t / 3.0f * kTau);
    const float look = std::sin(t / 6.0f * kTau);
    PoseLimb(g, "Body", {2.0f * breath, 0, 0});
    PoseLimb(g, "Head", {3.0f * breath, 14.0f * look, 0});
    PoseLimb(g, "ArmL", {4.0f * breath, 0, -6.0f - 2.0f * breath});
    PoseLimb(g, "ArmR", {-4.0f * breath, 0, 6.0f + 2.0f * breath});
    PoseLimb(g, "LegL", {0, 0, -2});
    PoseLimb(g, "LegR", {0, 0, 2});
}

const std::vector<eng::AnimationClipPtr>& MenuClips() {
    static const std::vector<eng::AnimationClipPtr> clips = {
        eng::MakeClip("idle", 6.0f, true, IdlePose),
        // A wave hello with the right hand: up, three waves, down.
        eng::MakeClip("wave", 1.6f, false,
             [](GameObject& g, float t) {
                 IdlePose(g, 0.0f);
                 const float up = std::min({1.0f, t / 0.25f, (1.6f - t) / 0.25f});
                 const float wave = std::sin(t / 0.4f * kTau) * 18.0f * up;
                 PoseLimb(g, "ArmR", {0, 0, 150.0f * up + wave});
                 PoseLimb(g, "Head", {0, 0, -6.0f * up});
             }),
    };
    return clips;
}

// The ground: a wide meadow with the sandy path leading away from the character.
void Ground(GameObject& root) {
    const auto grass = model::Mat("menu_grass", model::Rgb(112, 190, 84));
    const auto path = model::Mat("menu_path", model::Rgb(226, 200, 146));
    model::Part(root, "Meadow", model::Cube(), grass, {0, -0.5f, 150}, {600, 1, 400}, Vec3(0), false);
    model::Part(root, "Path", model::Cube(), path, {0, -0.45f, 150}, {14, 1, 400}, Vec3(0), false);
}

void Scenery(GameObject& root) {
    scenery::Hill(root, {-110, 0, 280}, {220, 45, 80});
    scenery::Hill(root, {90, 0, 320}, {260, 55, 90});
    scenery::Hill(root, {0, 0, 400}, {320, 50, 80});
    for (int i = 0; i < 7; ++i) {
        const float z = 30.0f + 28.0f * i;
        const float jitter = scenery::Hash01(i, 3) * 8.0f;
        scenery::FruitTree(root, {-24.0f - jitter, 0, z}, 1.0f + 0.3f * scenery::Hash01(i, 5), i % 3);
        scenery::FruitTree(root, {24.0f + jitter, 0, z + 12.0f}, 1.0f + 0.3f * scenery::Hash01(i, 7), (i + 1) % 3);
    }
    scenery::Pine(root, {-60, 0, 150}, 1.6f);
    scenery::Pine(root, {55, 0, 170}, 1.8f);
    scenery::Bush(root, {-13, 0, 12}, 1.2f);
    scenery::Bush(root, {14, 0, 18}, 1.0f);
    for (int i = 0; i < 10; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        scenery::FlowerClump(root, {side * (13.0f + 6.0f * scenery::Hash01(i, 11)), 0, 4.0f + 9.0f * i}, i % 5);
    }
    scenery::Toadstool(root, {-9, 0, 6}, 1.0f);
    scenery::Rock(root, {10, 0, 4}, 1.0f);
    scenery::Fence(root, -17.0f, 20.0f, 140.0f);
    scenery::Cloud(root, {-40, 55, 200}, 2.2f);
    scenery::Cloud(root, {45, 65, 240}, 2.6f);
    scenery::Cloud(root, {5, 75, 300}, 2.0f);
}

// What moves: the windmill's sails, pinwheels, butterflies over the flowers, a bunch of balloons.
void LivingProps(GameObject& root) {
    scenery::Windmill(root, {-30, 0, 125});
    scenery::Pinwheel(root, {-11, 0, 14}, 0, false);
    scenery::Pinwheel(root, {12, 0, 22}, 3, true);
    scenery::Butterfly(root, {-7, 4, 6}, 30.0f, 1);
    scenery::Butterfly(root, {8, 5, 12}, -40.0f, 3);
    scenery::BalloonBunch(root, {30, 0, 70}, 26.0f, 5.0f);
    scenery::PulsingToadstool(root, {18, 0, 34}, 1.2f, 0.0f);
}

// The run's bend lives on shared materials; the menu's standing view is drawn flat.
void Flatten(GameObject& root) {
    std::vector<eng::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers)
        if (r->sharedMaterial && r->sharedMaterial->HasVector("_QOffset"))
            r->sharedMaterial->SetVector("_QOffset", eng::Vec4(0.0f));
}
} // namespace

std::vector<GameObject*> BuildMainMenuBackdrop(eng::AudioSource* tapSound) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 9.0f, -30});
    cam.transform().SetLocalEulerAngles({8, 0, 0});
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.fieldOfView = 50.0f;
    camera.fogStart = 160.0f;
    camera.fogEnd = 380.0f;

    GameObject& meadow = GameObject::Create("Meadow");
    Ground(meadow);
    Scenery(meadow);
    LivingProps(meadow);

    // The characters stand on the path facing the camera.
    GameObject& stage = GameObject::Create("DemoPlayers");
    stage.transform().SetLocalPosition({0, 0, -2});
    stage.transform().SetLocalEulerAngles({0, 180, 0});
    std::vector<GameObject*> players;
    // Each in the dress it last chose, put on again at the menu's start.
    WearChosenDressesAtStart(stage);
    for (int i = 0; i < 2; ++i) {
        GameObject& c = model::Node(stage, i == 0 ? "DemoGirl" : "DemoFairy");
        AddRunnerLimbs(c);
        BuildRunnerCharacter(c, i);
        auto& anim = c.AddComponent<eng::Animation>();
        for (const auto& clip : MenuClips()) anim.AddClip(clip);
        c.AddComponent<DemoPlayerPose>();
        // What a tap on the character meets: her whole height.
        auto& box = c.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.center = {0, 3.5f, 0};
        box.size = {3.5f, 7.5f, 2.5f};
        auto& button = c.AddComponent<MyButtonScript>();
        button.scriptToCall = c.GetComponent<DemoPlayerPose>();
        button.methodToInvoke = DemoPlayerPose::kWave;
        button.soundOnClick = tapSound;
        c.SetActive(false);
        players.push_back(&c);
    }
    Flatten(meadow);
    Flatten(stage);
    return players;
}

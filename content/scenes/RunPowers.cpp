#include "content/scenes/RunPowers.h"

#include "content/models/ItemParts.h"
#include "content/models/PowerUpModels.h"
#include "engine/ui/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicBody.h"
#include "game/core/PlayerScript.h"
#include "game/core/RiderLegs.h"
#include "game/track/PlatformManager.h"
#include "game/track/OnDisableComponents.h"
#include "game/track/PowerUpGenerator.h"
#include "game/track/UpperCoinsScript.h"
#include "game/ui/GamePlayGUI.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

namespace {

// Under the magnet a coin that touches this volume flies in whatever its distance: it reaches
// across all three lanes and well ahead, so the magnet sweeps the track rather than one lane. It
// rides with the magnet the runner shows, so it is tested (and costs) only while the magnet is on;
// coins already inside when the magnet comes on are touched as it appears.
void CoinCollector(PlayerScript& runner) {
    GameObject* magnet = runner.magnetObject.Get();
    if (!magnet) return;
    GameObject& g = GameObject::Create("CoinCollector", &magnet->transform());
    g.transform().SetLocalPosition(-magnet->transform().localPosition()); // at the runner's feet
    g.tag = "CoinCollector";
    g.layer = model::kRunnerLayer;
    g.AddComponent<eng::KinematicBody>();
    auto& box = g.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {40.0f, 14.0f, 44.0f};
    box.center = {0.0f, 4.0f, 20.0f};
}

void RunnerLooks(PlayerScript& runner) {
    if (auto* g = runner.magnetObject.Get()) BuildRunnerMagnet(*g);
    if (auto* g = runner.jetPackObject.Get()) BuildButterflyWings(*g);
    if (auto* g = runner.boomStickObject.Get()) BuildBoomStick(*g);
    if (auto* g = runner.unicorn.Get()) BuildUnicorn(*g);
    runner.gameObject().AddComponent<RiderLegs>();
}

// --- HUD icons, drawn from the round shapes the UI has ---

GameObject& Dot(eng::Transform& parent, const char* name, Vec2 offset, Vec2 size, Vec4 color, const char* sprite = "circle") {
    GameObject& g = ui::Widget(parent, name, {0.5f, 0.5f}, offset, size);
    auto& img = g.AddComponent<eng::Image>();
    img.color = color;
    img.sprite = sprite;
    return g;
}

// An icon disc left of a bar's container, in the bar's colour.
eng::Transform& IconDisc(GameObject& container, Vec4 rim) {
    GameObject& icon = ui::Widget(container.transform(), "Icon", {0.0f, 0.5f}, {-34, 0}, {64, 64});
    auto& back = icon.AddComponent<eng::Image>();
    back.color = rim;
    back.sprite = "circle";
    Dot(icon.transform(), "IconFace", {0, 0}, {54, 54}, {1.0f, 0.98f, 0.92f, 1});
    return icon.transform();
}

void MagnetIcon(GameObject& container) {
    eng::Transform& t = IconDisc(container, {0.9f, 0.2f, 0.2f, 1});
    const Vec4 red(0.89f, 0.15f, 0.18f, 1), steel(0.72f, 0.76f, 0.82f, 1), face(1.0f, 0.98f, 0.92f, 1);
    // A ring with its top half covered: the horseshoe.
    Dot(t, "MagnetBend", {0, -2}, {34, 34}, red);
    Dot(t, "MagnetHole", {0, -2}, {14, 14}, face);
    Dot(t, "MagnetOpen", {0, 9}, {14, 22}, face, "");
    for (float s : {-1.0f, 1.0f}) {
        Dot(t, "MagnetArm", {12.0f * s, 6}, {10, 14}, red, "");
        Dot(t, "MagnetTip", {12.0f * s, 15}, {10, 6}, steel, "");
    }
}

void ButterflyIcon(GameObject& container) {
    eng::Transform& t = IconDisc(container, {0.5f, 0.7f, 1.0f, 1});
    for (float s : {-1.0f, 1.0f}) {
        Dot(t, "WingUpper", {11.0f * s, 6}, {22, 22}, {1.0f, 0.55f, 0.16f, 1});
        Dot(t, "WingLower", {8.0f * s, -10}, {15, 15}, {1.0f, 0.38f, 0.67f, 1});
    }
    Dot(t, "WingBody", {0, 0}, {6, 30}, {0.27f, 0.16f, 0.24f, 1}, "round");
}

void DoubleCoinsIcon(GameObject& container) {
    eng::Transform& t = IconDisc(container, {1.0f, 0.85f, 0.2f, 1});
    Dot(t, "CoinBack", {6, 5}, {30, 30}, {0.85f, 0.6f, 0.1f, 1});
    Dot(t, "CoinFront", {-5, -5}, {30, 30}, {1.0f, 0.8f, 0.15f, 1});
    Dot(t, "CoinShine", {-5, -5}, {18, 18}, {1.0f, 0.92f, 0.5f, 1});
}

void PowerBars(GamePlayGUI& gui) {
    if (auto* c = gui.powerUpMagnet.Get()) MagnetIcon(*c);
    if (auto* c = gui.powerUpButterfly.Get()) ButterflyIcon(*c);
    if (auto* c = gui.powerUp2X.Get()) DoubleCoinsIcon(*c);
    // The bars drain toward their icons, as a fuse burns down, and are full again a second after
    // they are put away, so the next power's bar shows full from its first frame.
    for (eng::Image* fill : {gui.FillBarMagnet.Get(), gui.FillBarButterfly.Get(), gui.FillBar2X.Get()}) {
        if (!fill) continue;
        fill->sprite = "round";
        fill->gameObject().AddComponent<OnDisableComponents>();
    }

    // The 2x badge: a bright disc beside the coin count, shown while coins count double.
    GameObject* badge = gui.Power_2x.Get();
    if (!badge) return;
    if (auto* rt = badge->GetComponent<eng::RectTransform>()) {
        rt->anchoredPosition = {120, -124};
        rt->sizeDelta = {84, 60};
    }
    if (!badge->GetComponent<eng::Image>()) {
        auto& img = badge->AddComponent<eng::Image>();
        img.color = {0.95f, 0.3f, 0.2f, 1};
        img.sprite = "round";
    }
    if (auto* text = badge->GetComponent<eng::Text>()) {
        text->text = "2x";
        text->color = {1, 1, 1, 1};
    }
}
} // namespace

void BuildRunPowers(PlayerScript& runner, GamePlayGUI& gui) {
    if (auto* gen = GameObject::FindObjectOfType<PowerUpGenerator>()) {
        gen->powerUps = PowerUpTemplates();
        gen->Reserve();
    }
    if (auto* ring = GameObject::FindObjectOfType<PlatformManager>())
        ring->onPowerUpAttempt = [](Vec3 at) {
            if (auto* gen = PowerUpGenerator::instance.Get()) gen->GenerateRandomPower(at);
        };
    GameObject::Create("UpperCoins").AddComponent<UpperCoinsScript>();
    RunnerLooks(runner);
    CoinCollector(runner);
    PowerBars(gui);
}

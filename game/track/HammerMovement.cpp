#include "game/track/HammerMovement.h"

#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"

namespace {
// The runner and its volumes, the platforms and the hazards themselves: a swing never clears these.
constexpr int kRunnerLayer = 10;
constexpr int kPlatformLayer = 11;
constexpr int kHazardLayer = 12;

eng::TweenParams Swing(float yaw, float time) {
    eng::TweenParams p = eng::TweenParams::RotateTo({0.0f, yaw, 0.0f}, time);
    p.space = eng::TweenSpace::Local;
    return p;
}
} // namespace

HammerMovement::HammerMovement() {
    Expose(kDown, &HammerMovement::Down);
    Expose(kUp, &HammerMovement::Up);
}

void HammerMovement::Start() { Down(); }

void HammerMovement::Down() {
    eng::Tweens::Start(gameObject(), Swing(direction, 0.3f));
    Invoke(kUp, 1.0f);
}

void HammerMovement::Up() {
    eng::Tweens::Start(gameObject(), Swing(0.0f, 0.5f));
    Invoke(kDown, 1.0f);
}

void HammerMovement::OnTriggerEnter(eng::Collider& other) {
    const int layer = other.gameObject().layer;
    if (layer == kRunnerLayer || layer == kPlatformLayer || layer == kHazardLayer) return;
    // Items keep their volumes on a part below the item; taking the parent sends the whole item home.
    if (eng::Transform* parent = other.transform().parent()) parent->gameObject().SetActive(false);
}

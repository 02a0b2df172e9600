#include "game/track/ActionOnCollision.h"

#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"

namespace {
constexpr float kSmall = 0.2f;
constexpr float kSwollen = 5.0f;
constexpr int kRunnerLayer = 10;
constexpr int kPlatformLayer = 11;
} // namespace

ActionOnCollision::ActionOnCollision() { Expose(kOrignalPos, &ActionOnCollision::OrignalPos); }

void ActionOnCollision::Start() { transform().SetLocalScale(eng::Vec3(kSmall)); }

void ActionOnCollision::OnTriggerEnter(eng::Collider& other) {
    const eng::GameObject& o = other.gameObject();
    const eng::Transform* parent = transform().parent();
    const bool collector = o.CompareTag("CoinCollector");
    const bool kept = parent && parent->gameObject().name == "Parent";
    if (!kept && !collector && o.layer != kRunnerLayer && o.layer != kPlatformLayer) gameObject().SetActive(false);
    if (collector) eng::Tweens::Start(gameObject(), eng::TweenParams::ScaleTo(eng::Vec3(kSwollen), 0.5f));
    Invoke(kOrignalPos, 5.0f);
}

void ActionOnCollision::OrignalPos() {
    gameObject().SetActive(true);
    eng::Tweens::Start(gameObject(), eng::TweenParams::ScaleTo(eng::Vec3(kSmall), 0.5f));
}

#include "game/track/rainbow.h"

#include "engine/base/Log.h"

namespace {
// Where a rainbow waits before its first rise, in its parent's space.
constexpr float kWaitingHeight = 71.0f;
} // namespace

rainbow::rainbow() {
    Expose(kCompleted, &rainbow::Completed);
    Expose(kResetPosScale, &rainbow::ResetPosScale);
}

void rainbow::Awake() {
    rise_ = eng::TweenParams::MoveTo({0.0f, moveUpPosition, 0.0f}, time, eng::Axis::Y);
    rise_.delay = delay;
    rise_.ease = eng::Ease::Linear;
    rise_.name = "rainbowMove";
    rise_.onComplete = {this, kCompleted};
}

void rainbow::OnEnable() {
    if (!anim) {
        eng::Log::Warning("animation componment on gameobject not found");
        return;
    }
    eng::Tweens::Start(gameObject(), rise_);
    anim->Play("move_up");
}

void rainbow::Start() {
    anim = GetComponent<eng::Animation>();
    if (anim) anim->SetEnabled(true);
    else eng::Log::Warning("animation component not found");
    eng::Vec3 p = transform().localPosition();
    p.y = kWaitingHeight;
    transform().SetLocalPosition(p);
    // Switching off here makes the next activation run OnEnable again, this time with anim set.
    gameObject().SetActive(false);
}

void rainbow::Completed() { Invoke(kResetPosScale, 2.0f); }

void rainbow::ResetPosScale() {
    transform().SetLocalPosition(transform().localPosition() - eng::Vec3(0.0f, 3.0f, 0.0f));
    // An absolute value, so repeated cycles leave the scale at 0.5 instead of halving it each
    // time.
    transform().SetLocalScale(eng::Vec3(0.5f));
    gameObject().SetActive(false);
}

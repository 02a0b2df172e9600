#include "game/ui/DemoPlayerPose.h"

#include "engine/anim/Animation.h"

DemoPlayerPose::DemoPlayerPose() { Expose(kWave, &DemoPlayerPose::Wave); }

void DemoPlayerPose::OnEnable() { Idle(); }

void DemoPlayerPose::Update() {
    auto* anim = GetComponent<eng::Animation>();
    if (anim && anim->current() == "wave" && !anim->IsPlaying("wave")) Idle();
}

void DemoPlayerPose::Wave() {
    if (auto* anim = GetComponent<eng::Animation>()) anim->Play("wave");
}

void DemoPlayerPose::Idle() {
    if (auto* anim = GetComponent<eng::Animation>()) anim->Play("idle");
}

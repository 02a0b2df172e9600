#include "game/track/hazelnut.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "game/track/UnicornRide.h"

hazelnut::hazelnut() { Expose(kDisableAnimation, &hazelnut::DisableAnimation); }

void hazelnut::Start() {
    eng::Transform& t = transform();
    // A nut at local x = -2 with scale (1, 1, 1) gets (-1, 1, 1); one at x = 0 keeps its scale.
    if (t.localPosition().x < 0.0f) t.SetLocalScale(t.localScale() * eng::Vec3(-1.0f, 1.0f, 1.0f));
    anim_ = GetComponent<eng::Animation>();
    if (anim_) anim_->SetEnabled(true);
}

void hazelnut::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("Grower") || track::RidingUnicorn()) return;
    eng::Log::Info("play");
    if (anim_) anim_->Play("nut_fall 1");
    Invoke(kDisableAnimation, 0.8f);
}

void hazelnut::DisableAnimation() {
    if (anim_) anim_->SetEnabled(false);
}

#include "content/models/RunnerClips.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float kTau = 6.2831853f;
// The roll's timing (seconds) and how far the tucked body sinks toward the ground.
constexpr float kTuckIn = 0.12f;
constexpr float kTuckOutAt = 0.44f;
constexpr float kTuckDrop = 1.12f;


// Every clip sets the root's whole pose, so nothing of one clip lingers into the next.
void RootOffset(GameObject& root, Vec3 offset, Vec3 eulerDeg, Vec3 scale = Vec3(1.0f)) {
    root.transform().SetLocalPosition(offset);
    root.transform().SetLocalEulerAngles(eulerDeg);
    root.transform().SetLocalScale(scale);
}

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// A run cycle: legs and arms swing in opposition, the body bobs twice per stride.
void RunPose(GameObject& root, float t, float armLift) {
    const float s = std::sin(t / 0.5f * kTau);
    PoseLimb(root, "LegL", {45.0f * s, 0, 0});
    PoseLimb(root, "LegR", {-45.0f * s, 0, 0});
    PoseLimb(root, "ArmL", {-50.0f * s - armLift, 0, -8});
    PoseLimb(root, "ArmR", {50.0f * s - armLift, 0, 8});
    PoseLimb(root, "Body", {8.0f, 0, 0});
    PoseLimb(root, "Head", {0, 0, 0});
    RootOffset(root, {0, 0.35f * std::fabs(std::sin(t / 0.5f * kTau)), 0}, {0, 0, 0});
}
} // namespace

void PoseLimb(GameObject& root, const char* name, Vec3 eulerDeg) {
    // Limbs sit one or two levels down (model root -> character -> limb).
    for (eng::Transform* c : root.transform().children()) {
        if (!c->IsAlive()) continue;
        if (c->gameObject().name == name) {
            c->SetLocalEulerAngles(eulerDeg);
            return;
        }
        for (eng::Transform* cc : c->children())
            if (cc->IsAlive() && cc->gameObject().name == name) cc->SetLocalEulerAngles(eulerDeg);
    }
}

std::vector<eng::AnimationClipPtr> RunnerClips() {
    return {
        eng::MakeClip("run_new", 0.5f, true, [](GameObject& r, float t) { RunPose(r, t, 0.0f); }),
        // With the magnet the arms reach forward, as if pulling the coins in.
        eng::MakeClip("magnet_run_new", 0.5f, true, [](GameObject& r, float t) { RunPose(r, t, 70.0f); }),
        eng::MakeClip("flying_new", 1.2f, true,
             [](GameObject& r, float t) {
                 const float s = std::sin(t / 1.2f * kTau);
                 PoseLimb(r, "LegL", {20.0f + 5.0f * s, 0, 0});
                 PoseLimb(r, "LegR", {25.0f - 5.0f * s, 0, 0});
                 PoseLimb(r, "ArmL", {-10.0f, 0, -70.0f + 10.0f * s});
                 PoseLimb(r, "ArmR", {-10.0f, 0, 70.0f - 10.0f * s});
                 PoseLimb(r, "Body", {25.0f, 0, 0});
                 PoseLimb(r, "Head", {0, 0, 0});
                 RootOffset(r, {0, 0.4f * s, 0}, {0, 0, 0});
             }),
        eng::MakeClip("jump_new", 0.7f, false,
             [](GameObject& r, float t) {
                 const float k = std::sin(std::min(t / 0.7f, 1.0f) * 3.1415926f);
                 PoseLimb(r, "LegL", {-60.0f * k, 0, 0});
                 PoseLimb(r, "LegR", {-20.0f * k, 0, 0});
                 PoseLimb(r, "ArmL", {-140.0f * k, 0, -10});
                 PoseLimb(r, "ArmR", {-140.0f * k, 0, 10});
                 PoseLimb(r, "Body", {-5.0f * k, 0, 0});
                 PoseLimb(r, "Head", {0, 0, 0});
                 RootOffset(r, {0, 0, 0}, {0, 0, 0});
             }),
        // A roll is a tuck, not a somersault: she drops into a ball (knees up, arms round them,
        // chin down), rocks forward on it twice like a ball rolling along, and unfolds before the
        // clip ends. The camera looks from behind and above, so the lean stays small: tipped
        // farther, the body would show its underside, then hang upside down facing the camera.
        eng::MakeClip("roll_new_2", 0.6f, false,
             [](GameObject& r, float t) {
                 const float k = Smooth(t / kTuckIn) * (1.0f - Smooth((t - kTuckOutAt) / kTuckIn));
                 const float rock = 0.5f - 0.5f * std::cos(std::clamp((t - kTuckIn) / (kTuckOutAt - kTuckIn), 0.0f, 1.0f) * 2.0f * kTau);
                 PoseLimb(r, "LegL", {-135.0f * k, 0, -6.0f * k});
                 PoseLimb(r, "LegR", {-128.0f * k, 0, 6.0f * k});
                 PoseLimb(r, "ArmL", {-70.0f * k, 0, -8.0f + 34.0f * k});
                 PoseLimb(r, "ArmR", {-70.0f * k, 0, 8.0f - 34.0f * k});
                 PoseLimb(r, "Body", {10.0f * k, 0, 0});
                 PoseLimb(r, "Head", {32.0f * k, 0, 0});
                 // The body sinks only as fast as the knees come up, so the feet never dip into the ground.
                 RootOffset(r, {0, (-kTuckDrop + 0.25f * rock) * k * k, 0}, {(6.0f + 8.0f * rock) * k, 0, 0},
                            // curled up: shorter (the neck disappears) more than narrower
                            Vec3(1.0f - 0.08f * k, 1.0f - 0.24f * k, 1.0f - 0.08f * k));
             }),
        eng::MakeClip("die_new", 1.0f, false,
             [](GameObject& r, float t) {
                 const float k = std::min(t / 0.6f, 1.0f);
                 PoseLimb(r, "ArmL", {-30.0f, 0, -80.0f * k});
                 PoseLimb(r, "ArmR", {-30.0f, 0, 80.0f * k});
                 PoseLimb(r, "LegL", {10.0f * k, 0, 0});
                 PoseLimb(r, "LegR", {-10.0f * k, 0, 0});
                 PoseLimb(r, "Head", {0, 0, 0});
                 RootOffset(r, {0, 0, -1.5f * k}, {-85.0f * k, 0, 0});
             }),
    };
}

#include "game/core/CameraFollowScript.h"

#include "engine/base/Math.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"

using eng::Axis;
using eng::TweenParams;
using eng::Vec3;

namespace {
constexpr float kLiftY = 21.21f;
constexpr float kLiftTilt = -12.448f;
constexpr float kBaseHeightSpeed = 50.0f; // units per second

// Only the camera's y and its x tilt belong to the tweens: x and z keep following the runner.
TweenParams CameraTween(eng::TweenKind kind, float value, float time, float delay, eng::TweenSpace space) {
    const bool move = kind == eng::TweenKind::Move;
    TweenParams p = move ? TweenParams::MoveTo({0.0f, value, 0.0f}, time, Axis::Y)
                         : TweenParams::RotateTo({value, 0.0f, 0.0f}, time, Axis::X);
    p.delay = delay;
    p.loop = eng::TweenLoop::None;
    p.ease = eng::Ease::Linear;
    p.space = space;
    p.name = move ? "position" : "rotation";
    return p;
}
} // namespace

CameraFollowScript::CameraFollowScript() { Expose(kJugFalse, &CameraFollowScript::JugFalse); }

void CameraFollowScript::Start() {
    if (eng::GameObject* player = eng::GameObject::FindWithTag("Player")) target = &player->transform();
    const Vec3 me = transform().position();
    height = me.y;
    if (const eng::Transform* t = target.Get()) distance = me.z - t->position().z;
    currentHeight = height;
    tween = true;
    jug = true;
    InitializeTween();
}

void CameraFollowScript::LateUpdate() {
    const eng::Transform* t = target.Get();
    if (!t) return;
    const float dt = eng::Time::deltaTime();
    const Vec3 runner = t->position();
    const PlayerScript& player = *PlayerScript::instance;
    const PlayerPowerManager& power = *PlayerPowerManager::instance;

    currentXPos = eng::Lerp(currentXPos, runner.x, horizontalSpeed * dt);
    baseHeight = player.baseHeight;
    if (player.controller->isGrounded || power.isJetpackEnabled) baseHeight = runner.y;

    if (player.jugPicked && tween) {
        tween = false;
        jug = false;
        UpTween();
    } else if (!player.jugPicked && !tween) {
        tween = true;
        DownTween();
        Invoke(kJugFalse, time);
    }

    // Falling after a flight: follow the runner all the way down, unlike a jump.
    if (power.isJetPackJustTurnedOff) baseHeight = runner.y;

    eng::Transform& cam = transform();
    const float z = runner.z + distance;
    if (jug) {
        currentBaseHeight = eng::MoveTowards(currentBaseHeight, baseHeight, kBaseHeightSpeed * dt);
        cam.SetPosition({currentXPos, currentHeight + currentBaseHeight, z});
    }
    // While the tweens own the height this keeps their y and only updates x and z.
    cam.SetPosition({currentXPos, cam.localPosition().y, z});
}

void CameraFollowScript::UpTween() {
    eng::GameObject& cam = *PlayerScript::instance->mCamera;
    yPos = cam.transform().localPosition().y;
    xRot = cam.transform().localEulerAngles().x;
    eng::Tweens::Start(cam, hashPos);
    eng::Tweens::Start(cam, hashRot);
    // The pose was saved in local values, so the way back is local too (the same as world for
    // the root camera of the run scene).
    hashPos = CameraTween(eng::TweenKind::Move, yPos, time, delay, eng::TweenSpace::Local);
    hashRot = CameraTween(eng::TweenKind::Rotate, xRot, time, delay, eng::TweenSpace::Local);
}

void CameraFollowScript::DownTween() {
    eng::GameObject& cam = *PlayerScript::instance->mCamera;
    eng::Tweens::Start(cam, hashPos);
    eng::Tweens::Start(cam, hashRot);
    InitializeTween();
}

void CameraFollowScript::InitializeTween() {
    hashPos = CameraTween(eng::TweenKind::Move, kLiftY, time, delay, eng::TweenSpace::World);
    hashRot = CameraTween(eng::TweenKind::Rotate, kLiftTilt, time, delay, eng::TweenSpace::World);
}

void CameraFollowScript::JugFalse() { jug = true; }

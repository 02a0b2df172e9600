#include "game/core/PlayerScript.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/MyGame.h"
#include "game/core/PlayerAnimationController.h"
#include "game/core/PlayerPowerManager.h"
#include "game/ui/SoundFxManager.h"

using eng::Input;
using eng::Key;
using eng::Vec3;

void PlayerScript::Awake() {
    instance = this;
    myTransform = &transform();
}

void PlayerScript::Start() {
    inCart = false;
    if (auto* g = magnetObject.Get()) g->SetActive(false);
    if (auto* g = jetPackObject.Get()) g->SetActive(false);
    previousLane = currentLane;
    gravity = GameManager::instance->gravity;
    jugPicked = false;
    speed = GameManager::instance->playerStartSpeed;
    mCamera = eng::GameObject::FindWithTag("MainCamera");
    if (!mCamera) eng::Log::Info("main camera not found");
    inPowerup = false;
}

void PlayerScript::Update() {
    const bool playing = MyGame::gameState == MyGame::GameState::Playing;
    if (speed <= maxSpeed && playing) speed += 0.001f; // per frame, as designed

    if (Input::GetKeyDown(Key::Up)) UpSwiped();
    if (Input::GetKeyDown(Key::Down)) DownSwiped();
    if (Input::GetKeyDown(Key::Left)) LeftSwiped();
    if (Input::GetKeyDown(Key::Right)) RightSwiped();

    if (!playing) return;
    const GameManager& gm = *GameManager::instance;
    const PlayerPowerManager& power = *PlayerPowerManager::instance;
    eng::CharacterController& cc = *controller;
    eng::Transform& t = transform();
    const float dt = eng::Time::deltaTime();

    isGrounded = cc.isGrounded;
    if (cc.isGrounded || power.isJetpackEnabled) baseHeight = t.position().y;
    if (cc.isGrounded && !jumpJustPressed) {
        const Vec3 local(0.0f, speedBoostDueToJetPack * static_cast<float>(isJetPackActive) * 0.4f, speedBoostDueToJetPack);
        moveDirection = t.TransformDirection(local) * speed;
    }
    jumpJustPressed = false;
    if (!power.isJetpackEnabled) moveDirection.y -= gravity * dt;
    moveDirection.y = std::max(-80.0f, moveDirection.y);
    yPos = moveDirection.y;
    cc.Move(moveDirection * dt);

    Vec3 p = t.position();
    const Vec3 laneTarget(gm.LaneX(currentLane), p.y, p.z);
    p = eng::MoveTowards(p, laneTarget, gm.playerLeftRightSpeed * dt);
    p.y = std::clamp(p.y, 0.0f, gm.jetPackHeight);
    t.SetPosition(p);

    if (hasJumpedFromGround && cc.isGrounded) {
        hasJumpedFromGround = false;
        if (gravity == gm.gravity) PlayerAnimationController::instance->PlayRunAnimation();
        PlayerPowerManager::instance->isJetPackJustTurnedOff = false;
        gravity = gm.gravity;
    }
}

void PlayerScript::PlayOnModel(const char* clip) {
    if (auto* g = playerFBX.Get())
        if (auto* a = g->GetComponent<eng::Animation>()) a->Play(clip);
}

bool PlayerScript::ModelPlays(const char* clip) const {
    if (auto* g = playerFBX.Get())
        if (auto* a = g->GetComponent<eng::Animation>()) return a->IsPlaying(clip);
    return false;
}

void PlayerScript::ScheduleRun(bool cancelFirst, float first, float second) {
    PlayerAnimationController& pac = *PlayerAnimationController::instance;
    if (cancelFirst) pac.CancelInvoke("PlayRunAnimation");
    pac.Invoke("PlayRunAnimation", first);
    if (second > 0.0f) pac.Invoke("PlayRunAnimation", second);
}

void PlayerScript::PlayJumpSound() {
    if (auto* sfx = SoundFxManager::instance.Get())
        if (auto* s = sfx->jumpSound.Get()) s->Play();
}

void PlayerScript::UpSwiped() {
    if (!controller->isGrounded) return;
    PlayOnModel("jump_new");
    jumpJustPressed = true;
    moveDirection.y = GameManager::instance->jumpHeight;
    PlayJumpSound();
    ScheduleRun(true, 0.7f, 1.0f);
    hasJumpedFromGround = true;
}

void PlayerScript::DownSwiped() {
    if (ModelPlays("flying_new") || PlayerPowerManager::instance->isJetPackJustTurnedOff) return;
    PlayOnModel("roll_new_2");
    isRolling = true;
    PlayJumpSound();
    if (!controller->isGrounded) gravity = 1000.0f; // fast fall
    ScheduleRun(true, 0.6f, 1.0f);
}

void PlayerScript::LeftSwiped() {
    if (currentLane == 0) return;
    previousLane = currentLane;
    --currentLane;
    PlayJumpSound();
    if (isGrounded) ScheduleRun(false, 0.2f, 0.5f);
}

void PlayerScript::RightSwiped() {
    if (currentLane == 2) return;
    previousLane = currentLane;
    ++currentLane;
    PlayJumpSound();
    if (isGrounded) ScheduleRun(false, 0.2f, 0.5f);
}

void PlayerScript::MushroomJump() {
    if (auto* sfx = SoundFxManager::instance.Get())
        if (auto* s = sfx->_mushroomJumpSound.Get()) s->Play();
    jumpJustPressed = true;
    moveDirection.y = GameManager::instance->jumpHeight;
    PlayerAnimationController::instance->CancelInvoke("PlayRunAnimation");
    PlayOnModel("jump_new");
    ScheduleRun(false, 0.5f, 1.0f);
    hasJumpedFromGround = true;
}

void PlayerScript::JugPicked() {
    PlayJumpSound();
    jumpJustPressed = true;
    moveDirection.y = GameManager::instance->jugHeight;
    PlayerAnimationController::instance->CancelInvoke("PlayRunAnimation");
    PlayOnModel("jump_new");
    ScheduleRun(false, 0.5f, 1.0f);
    hasJumpedFromGround = true;
}

void PlayerScript::positionChange() {
    eng::Transform& t = transform();
    t.SetPosition(t.position() + Vec3(0.0f, 0.0f, 5.0f));
    controller->height = 48.0f;
    controller->center = Vec3(0.0f, 24.0f, 0.0f);
}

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
#include "game/core/PowerFlags.h"
#include "game/core/RunSounds.h"
#include "game/core/RunState.h"

using eng::Input;
using eng::Key;
using eng::Vec3;
using GS = MyGame::GameState;

namespace {
// In a scene without powers none is on.
bool Flying() {
    const PowerFlags* power = PowerFlags::Current();
    return power && power->isJetpackEnabled;
}
bool DownFromAFlight() {
    const PowerFlags* power = PowerFlags::Current();
    return power && power->isJetPackJustTurnedOff;
}

// Share of the forward speed that lifts the runner when a flight starts: with the flight's boost
// of 2 at speed 50 it climbs at 40 units per second and meets the ceiling in under a second.
constexpr float kFlightLiftShare = 0.4f;
// The fastest fall, in units per second: a drop from the flight ceiling still reads as a fall, and
// even the longest frame (1/3 s) cannot carry the runner farther down than the ceiling is high.
constexpr float kMaxFallSpeed = -80.0f;
// Gravity of the fast fall after a roll in the air: from a jump's apex the runner is down in about
// a tenth of a second, so the roll happens on the ground where the player aimed it.
constexpr float kFastFallGravity = 1000.0f;
// Growth of the speed per frame while it is at or below maxSpeed; per frame, not per second, as
// the run was tuned (with the default start speed above the cap it never applies).
constexpr float kSpeedGrowthPerFrame = 0.001f;
// The revive puts the runner this far past what it hit.
constexpr float kReviveStep = 5.0f;
} // namespace

void PlayerScript::Awake() {
    instance = this;
    myTransform = &transform();
}

void PlayerScript::Start() {
    // Every way back to the running clip ends a roll.
    if (auto* pac = PlayerAnimationController::instance.Get())
        pac->onBackToRunning = [runner = eng::Ref<PlayerScript>(this)] {
            if (PlayerScript* r = runner.Get()) r->isRolling = false;
        };
    inCart = false;
    if (auto* g = magnetObject.Get()) g->SetActive(false);
    if (auto* g = jetPackObject.Get()) g->SetActive(false);
    previousLane = currentLane;
    if (auto* cc = controller.Get()) {
        standingHeight_ = cc->height;
        standingCenter_ = cc->center;
    }
    gravity = GameManager::instance->gravity;
    jugPicked = false;
    speed = GameManager::instance->playerStartSpeed;
    mCamera = eng::GameObject::FindWithTag("MainCamera");
    if (!mCamera) eng::Log::Info("main camera not found");
    inPowerup = false;
}

void PlayerScript::Update() {
    Run();
    // Also before the run and after it: the distance is where she stands.
    if (RunState* run = RunState::instance.Get()) run->score = RunState::DistanceFor(TrackZ());
}

void PlayerScript::Run() {
    if (speed <= maxSpeed && MyGame::gameState == GS::Playing) speed += kSpeedGrowthPerFrame;
    KeyCommands();
    // A key may just have started the run; it moves from the next frame, as after a touch.
    if (MyGame::gameState != GS::Playing) return;
    const GameManager& gm = *GameManager::instance;
    const bool flying = Flying();
    eng::CharacterController& cc = *controller;
    eng::Transform& t = transform();
    const float dt = eng::Time::deltaTime();

    isGrounded = cc.isGrounded;
    if (cc.isGrounded || flying) baseHeight = t.position().y;
    if (cc.isGrounded && !jumpJustPressed) {
        const Vec3 local(0.0f, speedBoostDueToJetPack * static_cast<float>(isJetPackActive) * kFlightLiftShare,
                         speedBoostDueToJetPack);
        moveDirection = t.TransformDirection(local) * speed;
    }
    jumpJustPressed = false;
    if (!flying) moveDirection.y -= gravity * dt;
    moveDirection.y = std::max(kMaxFallSpeed, moveDirection.y);
    yPos = moveDirection.y;
    cc.Move(moveDirection * dt);

    Vec3 p = t.position();
    const Vec3 laneTarget(gm.LaneX(currentLane), p.y, p.z);
    p = eng::MoveTowards(p, laneTarget, gm.playerLeftRightSpeed * dt);
    p.y = std::clamp(p.y, 0.0f, gm.jetPackHeight);
    t.SetPosition(p);

    // A ride ends on the ground with no jump pending, yet it sets the flag that refuses rolls until a
    // landing: being on the ground with that flag set is that landing, or she could never roll again.
    if ((hasJumpedFromGround || DownFromAFlight()) && cc.isGrounded) {
        hasJumpedFromGround = false;
        if (gravity == gm.gravity) PlayerAnimationController::instance->PlayRunAnimation();
        if (PowerFlags* power = PowerFlags::Current()) power->isJetPackJustTurnedOff = false;
        gravity = gm.gravity;
    }
}

void PlayerScript::KeyCommands() {
    const GS state = MyGame::gameState;
    if (state == GS::None || state == GS::Start) {
        // Before the run a key starts it, as a touch does, or does nothing: a command kept from the
        // start screen would act at the first touch on a runner that has never touched ground.
        const bool start = Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter);
        if (start && state == GS::Start) GameManager::instance->StartGame();
        return;
    }
    // Frozen (pause, save-me), the keys are the screens' own: no command waits for time to run.
    if (eng::Time::timeScale() == 0.0f) return;
    if (Input::GetKeyDown(Key::Up)) UpSwiped();
    if (Input::GetKeyDown(Key::Down)) DownSwiped();
    if (Input::GetKeyDown(Key::Left)) LeftSwiped();
    if (Input::GetKeyDown(Key::Right)) RightSwiped();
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
    if (cancelFirst) pac.CancelInvoke(PlayerAnimationController::kPlayRunAnimation);
    pac.Invoke(PlayerAnimationController::kPlayRunAnimation, first);
    if (second > 0.0f) pac.Invoke(PlayerAnimationController::kPlayRunAnimation, second);
}

void PlayerScript::PlayJumpSound() {
    RunSounds::Play(RunSound::Jump);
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
    if (ModelPlays("flying_new") || DownFromAFlight()) return;
    PlayOnModel("roll_new_2");
    isRolling = true;
    PlayJumpSound();
    if (!controller->isGrounded) gravity = kFastFallGravity;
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
    RunSounds::Play(RunSound::MushroomJump);
    jumpJustPressed = true;
    moveDirection.y = GameManager::instance->jumpHeight;
    PlayerAnimationController::instance->CancelInvoke(PlayerAnimationController::kPlayRunAnimation);
    PlayOnModel("jump_new");
    ScheduleRun(false, 0.5f, 1.0f);
    hasJumpedFromGround = true;
}

void PlayerScript::JugPicked() {
    PlayJumpSound();
    jumpJustPressed = true;
    moveDirection.y = GameManager::instance->jugHeight;
    PlayerAnimationController::instance->CancelInvoke(PlayerAnimationController::kPlayRunAnimation);
    PlayOnModel("jump_new");
    ScheduleRun(false, 0.5f, 1.0f);
    hasJumpedFromGround = true;
}

void PlayerScript::positionChange() {
    eng::CharacterController& cc = *controller;
    cc.Teleport(transform().position() + Vec3(0.0f, 0.0f, kReviveStep));
    // The mover runs on at the runner's own standing size, its feet on the ground: one taller than
    // she is would take coins and pick-ups from high above her head for the rest of the run.
    cc.height = standingHeight_;
    cc.center = standingCenter_;
    // She gets up from the hit: the death clip would stay on the model until her next command.
    if (Flying()) PlayOnModel("flying_new");
    else PlayerAnimationController::instance->PlayRunAnimation();
}

double PlayerScript::TrackZ() const { return zCarriedBack + static_cast<double>(transform().position().z); }

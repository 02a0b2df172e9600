// PlayerScript: moves the runner. A constant forward run along +z, steering between three lanes,
// jumps under a fixed gravity, the roll (which also cuts a jump short), mushroom bounces, the jug
// high jump, the lift and ceiling of flights, and the step forward after a revive.
//
// Movement is velocity based: each frame `moveDirection` is integrated with the frame time and
// handed to the character controller; sideways motion is a direct move toward the lane's x.
#pragma once
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/CharacterController.h"

class PlayerScript : public eng::Behaviour {
public:
    static inline eng::Ref<PlayerScript> instance;

    eng::Ref<eng::Transform> myTransform;
    eng::Ref<eng::GameObject> playerFBX;
    eng::Ref<eng::GameObject> magnetObject;
    eng::Ref<eng::GameObject> jetPackObject;
    eng::Ref<eng::GameObject> boomStickObject;
    eng::Ref<eng::GameObject> playerBody1, playerBody2, playerBody3;
    eng::Ref<eng::GameObject> rainBow;
    eng::Ref<eng::GameObject> mCamera;
    eng::Ref<eng::GameObject> unicorn;
    eng::Ref<eng::GameObject> collidedObject;
    bool inPowerup = false;
    eng::Ref<eng::CharacterController> controller;
    float speed = 50.0f;
    bool isGrounded = false;
    bool jugPicked = false;
    bool inCart = false;
    int32_t currentLane = 1;
    int32_t previousLane = 1;
    float baseHeight = 0.0f;
    int32_t isJetPackActive = 0;
    float speedBoostDueToJetPack = 1.0f;
    bool isRolling = false;
    float yPos = 0.0f;
    float maxSpeed = 45.0f;
    float gravity = 120.0f;
    eng::Vec3 moveDirection{0.0f};
    bool hasJumpedFromGround = false;
    bool jumpJustPressed = false;
    /// How far the world's origin has carried the track back under the runner in this run (see
    /// OriginShifted); kept apart, in double, so the distance never loses a frame's step.
    double zCarriedBack = 0.0;

    void Awake() override;
    void Start() override;
    /// Moves her (while the run is live), then, in every state, writes the run's distance from
    /// where she now stands (RunState).
    void Update() override;

    void UpSwiped();
    void DownSwiped();
    void LeftSwiped();
    void RightSwiped();
    void MushroomJump();
    void JugPicked();
    /// The revive step: 5 units ahead, the mover at the runner's standing size (as the scene built
    /// it) and back to the clip her powers ask for. A placement, not a run: nothing between the old
    /// and the new place is touched.
    void positionChange();

    /// The runner's depth along the whole track, as if the world had never been shifted back.
    double TrackZ() const;
    /// The world was moved back by `dz` along z (dz > 0 moves everything toward -z).
    void OriginShifted(double dz) { zCarriedBack += dz; }

private:
    void Run();
    void KeyCommands();
    void PlayOnModel(const char* clip);
    bool ModelPlays(const char* clip) const;
    void ScheduleRun(bool cancelFirst, float first, float second);
    static void PlayJumpSound();

    // The mover's size as the scene built it, taken on start; the revive restores it.
    float standingHeight_ = 7.0f;
    eng::Vec3 standingCenter_{0.0f, 3.5f, 0.0f};
};

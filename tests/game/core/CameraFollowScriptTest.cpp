#include "game/core/CameraFollowScript.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "game/core/GameStatics.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "tests/EngineFixture.h"

using eng::GameObject;
using eng::Vec3;

namespace {
// A hand-made run: the runner is moved by the test, not by its script. PlayerScript only supplies
// the fields the camera reads (it is switched off so its start and frame steps, which need the
// whole run scene, never run).
class CameraFollowTest : public EngineTest {
protected:
    static constexpr double kDt = 0.02; // 50 units/s moves the base height exactly 1 per frame
    GameObject* runner = nullptr;
    GameObject* camObj = nullptr;
    PlayerScript* player = nullptr;
    eng::CharacterController* mover = nullptr;
    PlayerPowerManager* power = nullptr;
    CameraFollowScript* cam = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        ResetGameStatics();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetGameStatics();
    }

    void Build(bool withPlayer = true) {
        if (withPlayer) {
            runner = &GameObject::Create("Runner");
            runner->tag = "Player";
            player = &runner->AddComponent<PlayerScript>();
            player->SetEnabled(false);
            mover = &runner->AddComponent<eng::CharacterController>();
            mover->SetEnabled(false); // its isGrounded is set by hand; keep it out of the physics steps
            mover->isGrounded = true;
            player->controller = mover;
            power = &GameObject::Create("PlayerPowerManager").AddComponent<PlayerPowerManager>();
        }
        camObj = &GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->transform().SetLocalPosition({0, 14, -26});
        camObj->transform().SetLocalEulerAngles({15, 0, 0});
        cam = &camObj->AddComponent<CameraFollowScript>();
        cam->time = 1.0f;
        cam->delay = 0.2f;
        if (player) player->mCamera = camObj;
    }
    void SetRunner(float x, float y, float z) const { runner->transform().SetLocalPosition({x, y, z}); }
    Vec3 Cam() const { return camObj->transform().position(); }
    float Tilt() const {
        const float x = camObj->transform().eulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};
} // namespace

TEST_F(CameraFollowTest, OnGroundFollowsTheSmoothedGroundAndIgnoresJumpArcs) {
    Build();
    Frames(1, kDt);
    EXPECT_EQ(Cam(), Vec3(0, 14, -26));
    for (int i = 1; i <= 5; ++i) {
        SetRunner(0, 0, static_cast<float>(i));
        Frames(1, kDt);
        EXPECT_FLOAT_EQ(Cam().z, i - 26.0f);
    }
    SetRunner(0, 4, 5); // landed on a block 4 units up: the view rises at 50 units/s
    Frames(2, kDt);
    EXPECT_FLOAT_EQ(Cam().y, 16.0f);
    Frames(2, kDt);
    EXPECT_FLOAT_EQ(Cam().y, 18.0f);

    mover->isGrounded = false; // jump from the block; the runner keeps its take-off height as base
    player->baseHeight = 4.0f;
    for (float y : {6.0f, 9.0f, 10.7f, 7.0f, 4.5f}) {
        SetRunner(0, y, 5);
        Frames(1, kDt);
        EXPECT_FLOAT_EQ(Cam().y, 18.0f) << "runner at " << y;
    }
}

TEST_F(CameraFollowTest, ABaseHeightChangeOfThirtyTakesPointSixSeconds) {
    Build();
    Frames(1, kDt);
    mover->isGrounded = false;
    power->isJetpackEnabled = true; // flying: the base height follows the runner in the air
    SetRunner(0, 30, 0);
    Frames(29, kDt);
    EXPECT_FLOAT_EQ(Cam().y, 14.0f + 29.0f);
    Frames(1, kDt); // 30 frames of 0.02 s
    EXPECT_FLOAT_EQ(Cam().y, 44.0f);
    Frames(5, kDt);
    EXPECT_FLOAT_EQ(Cam().y, 44.0f);
}

TEST_F(CameraFollowTest, AfterAFlightTheBaseHeightFollowsTheFallEveryFrame) {
    Build();
    mover->isGrounded = false;
    power->isJetpackEnabled = true;
    SetRunner(0, 20, 0);
    Frames(30, kDt);
    ASSERT_FLOAT_EQ(Cam().y, 34.0f);

    power->isJetpackEnabled = false;
    power->isJetPackJustTurnedOff = true;
    player->baseHeight = 20.0f; // the flight height, kept while in the air
    for (float y = 19.5f; y > 0.0f; y -= 0.5f) {
        SetRunner(0, y, 0);
        Frames(1, kDt);
        ASSERT_FLOAT_EQ(Cam().y, 14.0f + y) << "runner at " << y;
    }
}

TEST_F(CameraFollowTest, WithoutAPlayerTheCameraStaysPut) {
    Build(false);
    Frames(30, kDt);
    EXPECT_EQ(Cam(), Vec3(0, 14, -26));
    EXPECT_EQ(eng::Log::Lines(), std::vector<std::string>{});
}

TEST_F(CameraFollowTest, SidewaysEasingClosesTheGapByTheFrameFraction) {
    Build();
    SetRunner(8, 0, 0);
    Frames(1, kDt);
    EXPECT_NEAR(Cam().x, 8.0f * 0.04f, 1e-5f); // horizontalSpeed 2 x 0.02 s
    Frames(24, kDt);                          // half a second: about one time constant
    EXPECT_NEAR(Cam().x, 8.0f * (1.0f - std::pow(0.96f, 25.0f)), 1e-4f);

    cam->horizontalSpeed = 10.0f; // a fraction above 1 is clamped: no overshoot past the runner
    SetRunner(-8, 0, 0);
    Frames(1, 0.2);
    EXPECT_NEAR(Cam().x, -8.0f, 1e-5f);
}

TEST_F(CameraFollowTest, JugLiftsAndTiltsThenReturnsAndResumesTheFollow) {
    Build();
    Frames(1, kDt);
    player->jugPicked = true;
    Frames(1, kDt);
    EXPECT_FALSE(cam->tween);
    EXPECT_FALSE(cam->jug);
    EXPECT_FLOAT_EQ(cam->yPos, 14.0f);
    EXPECT_NEAR(cam->xRot, 15.0f, 1e-3f);
    EXPECT_TRUE(eng::Tweens::IsRunning(*camObj, "position"));
    EXPECT_TRUE(eng::Tweens::IsRunning(*camObj, "rotation"));

    Frames(10, kDt); // 0.2 s delay, the runner keeps going: only x and z follow
    EXPECT_FLOAT_EQ(Cam().y, 14.0f);
    SetRunner(0, 30, 10); // the jug jump itself does not move the camera's height
    Frames(25, kDt);      // half of the 1 s lift
    EXPECT_NEAR(Cam().y, 14.0f + (21.21f - 14.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(Tilt(), 15.0f - 27.448f * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(Cam().z, 10.0f - 26.0f);
    Frames(26, kDt);
    EXPECT_FLOAT_EQ(Cam().y, 21.21f);
    EXPECT_NEAR(Tilt(), -12.448f, 1e-3f);

    SetRunner(0, 0, 20);
    player->jugPicked = false;
    Frames(1, kDt);
    EXPECT_TRUE(cam->tween);
    EXPECT_FALSE(cam->jug);
    EXPECT_TRUE(cam->IsInvoking(CameraFollowScript::kJugFalse));
    Frames(48, kDt);
    EXPECT_FALSE(cam->jug); // JugFalse is due 1 s (50 frames) after the return started
    EXPECT_LT(Cam().y, 21.21f);
    Frames(3, kDt);
    EXPECT_TRUE(cam->jug);
    EXPECT_FALSE(cam->IsInvoking(CameraFollowScript::kJugFalse));
    Frames(14, kDt); // the return (0.2 s late) is done too
    EXPECT_FLOAT_EQ(Cam().y, 14.0f);
    EXPECT_NEAR(Tilt(), 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Cam().z, 20.0f - 26.0f);

    player->jugPicked = true; // the lift was prepared again and runs a second time
    Frames(62, kDt);
    EXPECT_FLOAT_EQ(Cam().y, 21.21f);
}

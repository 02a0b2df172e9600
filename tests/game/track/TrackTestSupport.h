// Shared set-up for the track tests: the main camera as a plain tagged object, the power-up flag
// holder, and a runner whose PlayerScript only answers `inPowerup` (it never starts).
#pragma once
#include "engine/object/GameObject.h"
#include "game/core/PlayerScript.h"
#include "game/track/PowerUpGenerator.h"
#include "tests/EngineFixture.h"

class TrackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera_ = &eng::GameObject::Create("Main Camera");
        camera_->tag = "MainCamera";
        camera_->transform().SetLocalPosition({0, 14, -1000});
        eng::GameObject::Create("PowerUpGenerator").AddComponent<PowerUpGenerator>();
        auto& ps = eng::GameObject::Create("Player").AddComponent<PlayerScript>();
        ps.SetEnabled(false);
    }
    void CameraAt(float z) {
        eng::Vec3 p = camera_->transform().localPosition();
        p.z = z;
        camera_->transform().SetLocalPosition(p);
    }
    static PowerUpGenerator& Generator() { return *PowerUpGenerator::instance; }
    eng::GameObject* camera_ = nullptr;
};

// Shared scene helpers of the physics tests: a fixture that resets the engine around each test,
// shape builders, and a recorder that logs every trigger event in delivery order.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"

namespace eng::test {

// Every event of a test in delivery order, as "receiver<other".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Behaviour {
public:
    std::vector<Collider*> others;
    void OnTriggerEnter(Collider& other) override {
        others.push_back(&other);
        Journal().push_back(gameObject().name + "<" + other.gameObject().name);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetForTests();
        Journal().clear();
    }
    void TearDown() override { Engine::ResetForTests(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 60.0);
    }
    static BoxCollider& Box(const char* name, Vec3 pos, Vec3 size, bool trigger, Transform* parent = nullptr) {
        GameObject& g = GameObject::Create(name, parent);
        g.transform().SetLocalPosition(pos);
        auto& b = g.AddComponent<BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    // Feet at `feet`: radius 0.5, height 2.
    static CharacterController& Controller(const char* name, Vec3 feet) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetLocalPosition(feet);
        auto& cc = g.AddComponent<CharacterController>();
        cc.center = {0, 1, 0};
        return cc;
    }
    static Recorder& Rec(Collider& c) { return c.gameObject().AddComponent<Recorder>(); }
};

inline void ExpectVec(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

} // namespace eng::test

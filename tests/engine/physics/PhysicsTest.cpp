#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng {
namespace {

using test::ExpectVec;
using test::Journal;
using test::Recorder;
class PhysicsTest : public test::PhysicsFixture {};

TEST_F(PhysicsTest, TriggerEnterReachesEveryComponentOfBothSidesOncePerOverlapBegin) {
    CharacterController& runner = Controller("runner", {0, 0, 0});
    Recorder& r1 = Rec(runner);
    Recorder& r2 = Rec(runner);
    BoxCollider& coin = Box("coin", {0, 1, 0}, Vec3(1), true);
    Recorder& c1 = Rec(coin);

    Frames(10);
    ASSERT_EQ(r1.others, std::vector<Collider*>{&coin});
    EXPECT_EQ(r2.others, std::vector<Collider*>{&coin});
    EXPECT_EQ(c1.others, std::vector<Collider*>{&runner});

    // Away (the sweep from the coin still touches it on the first step, then the pair ends) and back.
    runner.transform().SetPosition({0, 0, 6});
    Frames(6);
    EXPECT_EQ(c1.others.size(), 1u);
    runner.transform().SetPosition({0, 0, 0});
    Frames(6);
    EXPECT_EQ(r1.others.size(), 2u);
    EXPECT_EQ(c1.others.size(), 2u);
}

enum class Kind { Static, Kinematic, KinematicOff, Controller };

TEST_F(PhysicsTest, WhichPairsRaiseEvents) {
    struct Row {
        const char* label;
        Kind a;
        bool aTrigger;
        Kind b;
        bool bTrigger;
        size_t events; // per side
    };
    const Row rows[] = {
        {"two static triggers", Kind::Static, true, Kind::Static, true, 0},
        {"static solid, static trigger", Kind::Static, false, Kind::Static, true, 0},
        {"controller, static solid", Kind::Controller, false, Kind::Static, false, 0},
        {"kinematic solid, static solid", Kind::Kinematic, false, Kind::Static, false, 0},
        {"switched-off body, static trigger", Kind::KinematicOff, true, Kind::Static, true, 0},
        {"controller, static trigger", Kind::Controller, false, Kind::Static, true, 1},
        {"kinematic trigger, static solid", Kind::Kinematic, true, Kind::Static, false, 1},
        {"kinematic solid, static trigger", Kind::Kinematic, false, Kind::Static, true, 1},
        {"two kinematic triggers", Kind::Kinematic, true, Kind::Kinematic, true, 1},
        {"controller, kinematic trigger", Kind::Controller, false, Kind::Kinematic, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Engine::ResetForTests();
        auto make = [](const char* name, Kind k, bool trigger, Vec3 pos) -> Collider& {
            if (k == Kind::Controller) {
                CharacterController& cc = Controller(name, pos);
                cc.isTrigger = trigger;
                return cc;
            }
            BoxCollider& b = Box(name, pos, Vec3(1), trigger);
            if (k == Kind::Kinematic) b.gameObject().AddComponent<KinematicBody>();
            if (k == Kind::KinematicOff) b.gameObject().AddComponent<KinematicBody>().SetEnabled(false);
            return b;
        };
        Recorder& ra = Rec(make("a", row.a, row.aTrigger, {0, 0, 0}));
        Recorder& rb = Rec(make("b", row.b, row.bTrigger, {0.3f, 0.5f, 0.3f}));
        Frames(6);
        EXPECT_EQ(ra.others.size(), row.events);
        EXPECT_EQ(rb.others.size(), row.events);
    }
}

// The runner covers 4 units per fixed step (6.7 when a frame has no step) and a coin is 1 unit deep:
// tested only where it stands, the runner would jump over most of them.
class Dash : public Behaviour {
public:
    CharacterController* cc = nullptr;
    void Update() override { cc->Move({0, 0, 200.0f * Time::deltaTime()}); }
};

TEST_F(PhysicsTest, SweptTriggerAt200UnitsPerSecondNeverMissesSmallBox) {
    CharacterController& runner = Controller("runner", {0, 0, 0});
    runner.gameObject().AddComponent<Dash>().cc = &runner;
    std::vector<Recorder*> coins;
    for (int i = 0; i < 150; ++i)
        coins.push_back(&Rec(Box("coin", {0, 1, 10.0f + 7.3f * static_cast<float>(i)}, Vec3(1), true)));
    // Just beside the lane: 0.1 clear of the runner's side all the way.
    Recorder& beside = Rec(Box("beside", {1.1f, 1, 300}, {1, 1, 600}, true));

    while (runner.transform().position().z < 10.0f + 7.3f * 150.0f + 10.0f) Frames(1);

    for (size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(coins[i]->others.size(), 1u) << "coin " << i;
    EXPECT_TRUE(beside.others.empty());
}

TEST_F(PhysicsTest, SweepFollowsThePathNotTheBoxAroundIt) {
    CharacterController& runner = Controller("runner", {0, 0, 0});
    Frames(3);
    // Diagonal to (6, 0, 6): one coin on the path, one in the corner of the box around the path.
    Recorder& onPath = Rec(Box("onPath", {3, 1, 3}, Vec3(0.5f), true));
    Recorder& corner = Rec(Box("corner", {5.5f, 1, 0.5f}, Vec3(0.5f), true));
    runner.transform().SetPosition({6, 0, 6});
    Frames(3);
    EXPECT_EQ(onPath.others.size(), 1u);
    EXPECT_TRUE(corner.others.empty());
}

// A long frame at flight speed carries the runner 33 units in one step: still a move, swept all
// the way. Only a placement skips what lies between.
TEST_F(PhysicsTest, EveryMoveIsSweptHoweverLongAndOnlyPlacementsAreNot) {
    enum class How { SetPosition, Move, Teleport };
    struct Row {
        const char* label;
        How how;
        float jump;
        size_t midEvents;
    };
    const Row rows[] = {
        {"short move", How::Move, 9.5f, 1},
        {"one long frame at the boosted speed", How::Move, 33.4f, 1},
        {"set by the transform, far", How::SetPosition, 40.0f, 1},
        {"very far", How::SetPosition, 5000.0f, 1},
        {"placement, short", How::Teleport, 9.5f, 0},
        {"placement, far", How::Teleport, 40.0f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Engine::ResetForTests();
        CharacterController& runner = Controller("runner", {0, 0, 0});
        Recorder& mid = Rec(Box("mid", {0, 1, row.jump * 0.5f}, {1, 1, 0.2f}, true));
        Recorder& end = Rec(Box("end", {0, 1, row.jump}, Vec3(1), true));
        Frames(3);
        const Vec3 to(0, 0, row.jump);
        if (row.how == How::Move) runner.Move(to);
        if (row.how == How::SetPosition) runner.transform().SetPosition(to);
        if (row.how == How::Teleport) runner.Teleport(to);
        Frames(3);
        EXPECT_EQ(mid.others.size(), row.midEvents);
        EXPECT_EQ(end.others.size(), 1u);
    }
    // Moved while switched off: switching back on is a placement too.
    Engine::ResetForTests();
    CharacterController& runner = Controller("runner", {0, 0, 0});
    Recorder& mid = Rec(Box("mid", {0, 1, 4}, Vec3(1), true));
    Frames(3);
    runner.SetEnabled(false);
    runner.transform().SetPosition({0, 0, 8});
    runner.SetEnabled(true);
    Frames(3);
    EXPECT_TRUE(mid.others.empty());
}

TEST_F(PhysicsTest, IgnoredLayersNeitherTriggerNorBlock) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 12));
    Physics::IgnoreLayerCollision(12, 10);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 12));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 11));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 99)); // out of range: never ignored

    CharacterController& runner = Controller("runner", {0, 0, 0});
    runner.gameObject().layer = 10;
    Recorder& r = Rec(runner);
    BoxCollider& coin = Box("coin", {0, 1, 0}, Vec3(1), true);
    coin.gameObject().layer = 12;
    BoxCollider& gate = Box("gate", {0, 1, 5}, {4, 4, 1}, false);
    gate.gameObject().layer = 12;
    Frames(5);
    EXPECT_TRUE(r.others.empty());
    runner.Move({0, 0, 10});
    EXPECT_NEAR(runner.transform().position().z, 10.0f, 1e-4f);

    // Back on the coin with the layers colliding again: the overlap begins now.
    runner.transform().SetPosition({0, 0, 0});
    Frames(3);
    Physics::IgnoreLayerCollision(10, 12, false);
    Frames(3);
    EXPECT_EQ(r.others, std::vector<Collider*>{&coin});
    runner.Move({0, 0, 10});
    EXPECT_NEAR(runner.transform().position().z, 4.0f, 1e-4f);
}

TEST_F(PhysicsTest, OwnFamilyIsSkippedAndOrderIsDeterministic) {
    // runner > collector (kinematic trigger) > inner trigger; all overlap each other and the coins.
    CharacterController& runner = Controller("runner", {0, 0, 0});
    Rec(runner);
    BoxCollider& collector = Box("collector", {0, 1, 0}, {2, 2, 8}, true, &runner.transform());
    collector.gameObject().AddComponent<KinematicBody>();
    Rec(collector);
    Rec(Box("inner", {0, 0, 0}, Vec3(1), true, &collector.transform()));
    // Made out of z order; two share a lowest z, so registration decides; "strip" is long.
    Rec(Box("c3", {0, 1, 3}, Vec3(1), true));
    Rec(Box("c2a", {0, 1, 2}, Vec3(1), true));
    Rec(Box("c2b", {0, 1, 2}, Vec3(1), true));
    Rec(Box("strip", {0, 1, 0}, {1, 1, 200}, true));
    Rec(Box("c1", {0, 1, 1}, Vec3(1), true));
    Frames(3);
    const std::vector<std::string> want = {
        // The runner reaches z 0.5, so c1 and the strip only.
        "runner<strip", "strip<runner", "runner<c1", "c1<runner",
        // The collector reaches z 4.
        "collector<strip", "strip<collector", "collector<c1", "c1<collector", "collector<c2a", "c2a<collector",
        "collector<c2b", "c2b<collector", "collector<c3", "c3<collector",
    };
    EXPECT_EQ(Journal(), want);
}

class SelfDestruct : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { GameObject::Destroy(&gameObject()); }
};
class Grab : public Behaviour {
public:
    static inline int grabbed = 0;
    void OnTriggerEnter(Collider& other) override {
        ++grabbed;
        GameObject::Destroy(&other.gameObject());
    }
};
class Thrower : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsTest, DestroyDuringDeliveryIsSafe) {
    Grab::grabbed = 0;
    CharacterController& runner = Controller("runner", {0, 0, 0});
    runner.gameObject().AddComponent<Thrower>(); // a throwing hook does not stop the others
    Rec(runner);
    runner.gameObject().AddComponent<SelfDestruct>();
    Rec(runner); // after the runner destroyed itself
    BoxCollider& coin = Box("coin", {2, 1, 0}, {3.2f, 1, 1}, true); // x 0.4..3.6
    Rec(coin);
    auto magnet = [](const char* name, Vec3 pos) -> BoxCollider& { // each touches the coin only
        BoxCollider& m = Box(name, pos, Vec3(1), true);
        m.gameObject().AddComponent<KinematicBody>();
        Rec(m);
        return m;
    };
    BoxCollider& m1 = magnet("magnet", {3.5f, 1, 0});
    m1.gameObject().AddComponent<Grab>();
    Rec(m1); // after the magnet destroyed the coin
    magnet("magnet2", {2, 1, 0.9f});
    const size_t before = Physics::ColliderCount();

    Frames(3);
    // The runner heard of the coin, then destroyed itself: neither its later component nor the
    // coin is told about a destroyed runner. The magnet grabbed the coin once, and nobody after
    // that is handed the destroyed coin.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"runner<coin", "magnet<coin"}));
    EXPECT_EQ(Grab::grabbed, 1);
    EXPECT_EQ(Physics::ColliderCount(), before - 2);
    Frames(3); // the memory is freed at the end of the frame; later steps must not touch it
    EXPECT_EQ(Journal().size(), 2u);
}

class Pool : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

TEST_F(PhysicsTest, ColliderSwitchedOffEndsItsPairs) {
    CharacterController& runner = Controller("runner", {0, 0, 0});
    Pool& pool = runner.gameObject().AddComponent<Pool>(); // returns what it touches to the pool
    Recorder& runnerRec = Rec(runner);
    CharacterController& second = Controller("second", {0, 0, 0.5f}); // a later body on the same coin
    Recorder& secondRec = Rec(second);
    BoxCollider& coin = Box("coin", {0, 1, 0}, Vec3(1), true);
    Recorder& coinRec = Rec(coin);
    Frames(3);
    EXPECT_EQ(runnerRec.others, std::vector<Collider*>{&coin}); // still told, though pooled first
    EXPECT_TRUE(coinRec.others.empty());                        // switched off before its turn
    EXPECT_TRUE(secondRec.others.empty());                      // the coin was gone by its turn
    // Taken from the pool at the same spot: a new overlap, though nothing moved.
    pool.SetEnabled(false);
    coin.gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(coinRec.others, (std::vector<Collider*>{&runner, &second}));
    coin.SetEnabled(false);
    coin.SetEnabled(true);
    Frames(3);
    EXPECT_EQ(coinRec.others.size(), 4u);
}

TEST_F(PhysicsTest, WorldBoundsFollowPositionRotationAndScale) {
    struct Row {
        const char* label;
        std::function<Collider&()> make;
        Vec3 min, max;
    };
    const Row rows[] = {
        {"box", []() -> Collider& { return Box("b", {1, 2, 3}, {2, 4, 6}, false); }, {0, 0, 0}, {2, 4, 6}},
        {"box turned 45 degrees",
         []() -> Collider& {
             BoxCollider& b = Box("b", {0, 0, 0}, {2, 2, 2}, false);
             b.transform().SetLocalEulerAngles({0, 45, 0});
             return b;
         },
         {-1.41421f, -1, -1.41421f}, {1.41421f, 1, 1.41421f}},
        {"box under a scaled, moved parent",
         []() -> Collider& {
             GameObject& p = GameObject::Create("parent");
             p.transform().SetLocalPosition({10, 0, 0});
             p.transform().SetLocalScale({2, 2, 2});
             BoxCollider& b = Box("b", {1, 0, 0}, {1, 1, 1}, false, &p.transform());
             b.center = {0, 1, 0};
             return b;
         },
         {11, 1, -1}, {13, 3, 1}},
        {"turned box under a turned parent: the turns add up",
         []() -> Collider& {
             GameObject& p = GameObject::Create("parent");
             p.transform().SetLocalPosition({0, 0, 10});
             p.transform().SetLocalEulerAngles({0, 90, 0});
             BoxCollider& b = Box("b", {2, 0, 0}, {2, 1, 4}, false, &p.transform()); // at (0, 0, 8)
             b.transform().SetLocalEulerAngles({0, 90, 0});
             b.center = {0, 0, 1}; // half a turn round: 1 toward -z
             return b;
         },
         {-1, -0.5f, 5}, {1, 0.5f, 9}},
        {"sphere on a squashed object",
         []() -> Collider& {
             GameObject& g = GameObject::Create("s");
             g.transform().SetLocalScale({1, 3, 2});
             return g.AddComponent<SphereCollider>();
         },
         {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}},
        {"upright capsule",
         []() -> Collider& { return GameObject::Create("c").AddComponent<CapsuleCollider>(); },
         {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"z capsule turned to lie along x",
         []() -> Collider& {
             GameObject& g = GameObject::Create("c");
             g.transform().SetLocalEulerAngles({0, 90, 0});
             auto& c = g.AddComponent<CapsuleCollider>();
             c.direction = CapsuleDirection::Z;
             c.height = 4;
             return c;
         },
         {-2, -0.5f, -0.5f}, {2, 0.5f, 0.5f}},
        {"controller stays upright on a tipped object",
         []() -> Collider& {
             GameObject& g = GameObject::Create("cc");
             g.transform().SetLocalPosition({0, 0, 10});
             g.transform().SetLocalEulerAngles({0, 0, 90});
             auto& cc = g.AddComponent<CharacterController>();
             cc.radius = 1.5f;
             cc.height = 7;
             return cc;
         },
         {-1.5f, -3.5f, 8.5f}, {1.5f, 3.5f, 11.5f}},
        {"controller shorter than its width is a ball",
         []() -> Collider& {
             auto& cc = GameObject::Create("cc").AddComponent<CharacterController>();
             cc.height = 0.2f;
             return cc;
         },
         {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Bounds b = row.make().bounds();
        ExpectVec(b.min, row.min);
        ExpectVec(b.max, row.max);
    }
}

// The step keeps each collider's box while nothing it is made of changes: a write anywhere up the
// chain moves the transform's stamp on, and the centre and the shape are compared, so every
// ingredient of the box, at every level of the chain, must be noticed on its own.
TEST_F(PhysicsTest, KeptBoxesFollowEveryChangeUpTheChain) {
    struct Scene {
        Transform *top, *mid, *other;
        BoxCollider* box;
        SphereCollider* ball;
        CapsuleCollider* capsule;
    };
    struct Row {
        const char* label;
        std::function<void(Scene&)> change;
    };
    const Row rows[] = {
        {"top of the chain moved", [](Scene& s) { s.top->SetLocalPosition(s.top->localPosition() + Vec3(0, 0, 64.0f)); }},
        {"middle link scaled", [](Scene& s) { s.mid->SetLocalScale({1, 2, 1}); }},
        {"middle link turned", [](Scene& s) { s.mid->SetLocalEulerAngles({0, 30, 0}); }},
        {"own transform placed in the world", [](Scene& s) { s.box->transform().SetPosition({5, 0, 5}); }},
        {"centre and shapes resized",
         [](Scene& s) {
             s.box->size.x = 9;
             s.box->center.y = 2;
             s.ball->radius = 3;
             s.capsule->height = 7;
         }},
        {"capsule laid along z", [](Scene& s) { s.capsule->direction = CapsuleDirection::Z; }},
        {"moved under another parent", [](Scene& s) { s.mid->SetParent(s.other, false); }},
        {"taken out of the chain", [](Scene& s) { s.mid->SetParent(nullptr, false); }},
        {"a link put above the top", [](Scene& s) { s.top->SetParent(s.other, false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Engine::ResetForTests();
        Scene s{};
        s.other = &GameObject::Create("other").transform();
        s.other->SetLocalPosition({-3, 1, 40});
        s.other->SetLocalScale({2, 2, 2});
        s.top = &GameObject::Create("top").transform();
        s.top->SetLocalPosition({0, 0, 100});
        s.mid = &GameObject::Create("mid", s.top).transform();
        s.mid->SetLocalPosition({2, 0, 0});
        s.box = &Box("box", {0, 1, 0}, {1, 2, 3}, true, s.mid);
        s.ball = &GameObject::Create("ball", s.mid).AddComponent<SphereCollider>();
        s.capsule = &GameObject::Create("capsule", s.mid).AddComponent<CapsuleCollider>();
        const Collider* all[] = {s.box, s.ball, s.capsule};
        Bounds before[3];
        for (int i = 0; i < 3; ++i) before[i] = all[i]->cachedBounds();
        row.change(s);
        bool moved = false;
        for (int i = 0; i < 3; ++i) {
            const Bounds kept = all[i]->cachedBounds(), fresh = all[i]->bounds();
            ExpectVec(kept.min, fresh.min, 0.0f);
            ExpectVec(kept.max, fresh.max, 0.0f);
            moved = moved || fresh.min != before[i].min || fresh.max != before[i].max;
        }
        EXPECT_TRUE(moved) << "the change did not move any box, so it shows nothing";
    }
}

// However deep the chain, a write at its top reaches the box kept at its bottom.
TEST_F(PhysicsTest, DeepChainsAndPooledItemsAreSeenWhereTheyAreNow) {
    Transform* parent = nullptr;
    for (int i = 0; i < 9; ++i) parent = &GameObject::Create("link", parent).transform();
    Transform* top = parent;
    while (top->parent()) top = top->parent();
    BoxCollider& deep = Box("deep", {0, 0, 50}, {1, 1, 1}, true, parent);
    Rec(deep);
    GameObject& pool = GameObject::Create("pool");
    BoxCollider& coin = Box("coin", {0, 0, 80}, {1, 1, 1}, true, &pool.transform());
    Rec(coin);
    Controller("runner", {0, 0, 0});
    Frames(3);
    EXPECT_TRUE(Journal().empty());
    // Both are carried onto the resting runner by writing a position far up their chains.
    top->SetLocalPosition(top->localPosition() * Vec3(1, 1, 0) + Vec3(0, 0, -50));
    pool.transform().SetLocalPosition(pool.transform().localPosition() * Vec3(1, 1, 0) + Vec3(0, 0, -80));
    Frames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"deep<runner", "coin<runner"}));
}

// A trigger that stood still far from every body is passed over by the step without being read;
// whatever brings it within reach (a write up its chain, a new parent, a bigger shape, a moved
// centre) is seen on the next step, however long it stood.
TEST_F(PhysicsTest, ATriggerThatStoodStillOutOfReachIsMetOnTheStepAChangeBringsItIn) {
    struct Row {
        const char* label;
        std::function<void(Transform& holder, Transform& near, BoxCollider& box)> change;
    };
    const Row rows[] = {
        {"its holder moved", [](Transform& holder, Transform&, BoxCollider&) { holder.SetLocalPosition({0, 0, -200}); }},
        {"its holder turned round", [](Transform& holder, Transform&, BoxCollider&) { holder.SetLocalEulerAngles({0, 180, 0}); }},
        {"put under a holder near the runner",
         [](Transform&, Transform& near, BoxCollider& box) { box.transform().SetParent(&near, false); }},
        {"grown", [](Transform&, Transform&, BoxCollider& box) { box.size.z = 805; }},
        {"its centre moved", [](Transform&, Transform&, BoxCollider& box) { box.center.z = -400; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Engine::ResetForTests();
        Journal().clear();
        Transform& holder = GameObject::Create("holder").transform();
        holder.SetLocalPosition({0, 0, 200});
        Transform& near = GameObject::Create("near").transform();
        near.SetLocalPosition({0, 0, -200});
        BoxCollider& far = Box("far", {0, 1, 200}, {2, 2, 2}, true, &holder);
        Rec(far);
        Controller("runner", {0, 0, 0});
        Frames(10);
        ASSERT_TRUE(Journal().empty());
        row.change(holder, near, far);
        Frames(1);
        EXPECT_EQ(Journal(), std::vector<std::string>{"far<runner"});
    }
}

// Bodies far apart along the track each find what is around them, whatever lies between, and a
// trigger or a body placed from far away is met on the step it arrives.
TEST_F(PhysicsTest, BodiesFarApartEachFindTheirOwnNeighbours) {
    Controller("runner", {0, 0, 0});
    BoxCollider& sensor = Box("sensor", {0, 1, 5000}, Vec3(1), true);
    KinematicBody& sensorBody = sensor.gameObject().AddComponent<KinematicBody>();
    Rec(Box("nearRunner", {0, 1, 0}, Vec3(1), true));
    Rec(Box("nearSensor", {0, 1, 5000}, Vec3(1), true));
    Rec(Box("between", {0, 1, 2500}, Vec3(1), true));
    BoxCollider& visitor = Box("visitor", {0, 1, -9000}, Vec3(1), true);
    Rec(visitor);
    BoxCollider& late = Box("late", {0, 1, 7000}, Vec3(1), true);
    KinematicBody& lateBody = late.gameObject().AddComponent<KinematicBody>();
    lateBody.SetEnabled(false);
    Rec(Box("nearLate", {0, 1, 7000}, Vec3(1), true));
    Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"nearRunner<runner", "nearSensor<sensor"}));

    Journal().clear();
    visitor.transform().SetLocalPosition({0, 1, 5000}); // from far behind onto the sensor
    lateBody.SetEnabled(true);
    sensorBody.SetEnabled(false); // no longer a body: "visitor" meets a plain trigger
    Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"nearLate<late"}));

    Journal().clear();
    visitor.transform().SetLocalPosition({0, 1, 0}); // onto the runner
    Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"visitor<runner"}));
}

TEST_F(PhysicsTest, RaycastFindsTheNearestBox) {
    BoxCollider& near = Box("near", {0, 0, 11}, Vec3(2), false); // z 10..12
    Box("far", {0, 0, 21}, Vec3(2), false);                      // z 20..22
    Box("trigger", {0, 0, 5.5f}, Vec3(1), true);                 // z 5..6
    struct Row {
        const char* label;
        Vec3 origin, dir;
        float maxDist;
        bool triggers;
        const char* hit; // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {"skips triggers", {0, 0, 0}, {0, 0, 1}, inf, false, "near", 10, {0, 0, -1}},
        {"or hits them", {0, 0, 0}, {0, 0, 1}, inf, true, "trigger", 5, {0, 0, -1}},
        {"any direction length", {0, 0, 0}, {0, 0, 5}, inf, false, "near", 10, {0, 0, -1}},
        {"out of reach", {0, 0, 0}, {0, 0, 1}, 9.9f, false, nullptr, 0, {}},
        {"from inside a box, the next one", {0, 0, 11}, {0, 0, 1}, inf, false, "far", 9, {0, 0, -1}},
        {"backwards", {0, 0, 30}, {0, 0, -1}, inf, false, "far", 8, {0, 0, 1}},
        {"beside everything", {3, 0, 0}, {0, 0, 1}, inf, true, nullptr, 0, {}},
        {"no direction", {0, 0, 0}, {0, 0, 0}, inf, true, nullptr, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        RaycastHit hit;
        const bool got = Physics::Raycast(row.origin, row.dir, row.maxDist, &hit, row.triggers);
        ASSERT_EQ(got, row.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name, row.hit);
        EXPECT_NEAR(hit.distance, row.distance, 1e-4f);
        ExpectVec(hit.normal, row.normal);
        ExpectVec(hit.point, row.origin + glm::normalize(row.dir) * row.distance);
    }
    near.SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, inf, &hit));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
}

} // namespace
} // namespace eng

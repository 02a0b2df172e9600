/*
 * Drives a CharacterController through a small world of boxes and checks where it ends up, which
 * contacts it reports and which triggers hear of it. Blocking is tested by calling Move directly:
 * position, returned flags, collisionFlags and isGrounded are all read right after it, with no
 * frame run in between. Trigger events are read from a Recorder, after Frames has let the physics
 * step run.
 */
#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng {
namespace {

using test::ExpectVec;
using test::Recorder;
class CharacterControllerTest : public test::PhysicsFixture {};

// The expected ends follow from a runner 0.5 in radius and 2 high with its feet at the position: 5
// - 0.5 = 4.5 at the wall, 6 - 2 = 4 under the ceiling.
TEST_F(CharacterControllerTest, MoveSlidesAlongAndStopsAtSolids) {
    Box("ground", {0, -1, 199900}, {20, 2, 400000}, false); // top at y 0, from z -100 on
    Box("wall", {6, 5, 0}, {2, 10, 200}, false);            // face at x 5
    Box("ceiling", {0, 7, 50}, {20, 2, 10}, false);         // underside at y 6, z 45..55
    Box("beam", {0, 3, 21}, {20, 2, 2}, false);             // underside at y 2, z 20..22
    Box("coin", {0, 1, 3}, Vec3(1), true);                  // triggers never block
    using F = CollisionFlags;
    struct Row {
        const char* label;
        Vec3 start, delta, end;
        F flags;
        bool grounded;
    };
    // Two rows sit on an edge: a start at x 5.2 already overlaps the wall, yet the full -2 is
    // travelled, and a head at y 2 only touches the beam's underside, which must not block.
    const Row rows[] = {
        {"falls onto the ground and keeps its forward motion", {0, 3, 0}, {0, -5, 2}, {0, 0, 2}, F::Below, true},
        {"runs on the ground through a trigger", {0, 0, 0}, {0, -0.1f, 5}, {0, 0, 5}, F::Below, true},
        {"stops at the wall", {0, 0, 0}, {10, -0.1f, 1}, {4.5f, 0, 1}, F::Sides | F::Below, true},
        {"slides along the wall it touches", {4.5f, 0, 0}, {0, 0, 3}, {4.5f, 0, 3}, F::Below, true},
        {"leaves a solid it starts inside", {5.2f, 0, 0}, {-2, 0, 0}, {3.2f, 0, 0}, F::Below, true},
        {"jumps", {0, 0, 0}, {0, 2, 1}, {0, 2, 1}, F::None, false},
        {"head stops at the ceiling", {0, 0, 50}, {0, 10, 0}, {0, 4, 50}, F::Above, false},
        {"hovering within skin counts as standing", {0, 0.01f, 0}, {0, 0, 1}, {0, 0.01f, 1}, F::Below, true},
        {"hovering higher does not", {0, 0.5f, 0}, {0, 0, 1}, {0, 0.5f, 1}, F::None, false},
        {"far down the track", {0, 0, 250000}, {0, -1.5f, 3.5f}, {0, 0, 250003.5f}, F::Below, true},
        {"passes under a beam level with its head", {0, 0, 18}, {0, -0.1f, 5}, {0, 0, 23}, F::Below, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CharacterController& cc = Controller("runner", row.start);
        const F flags = cc.Move(row.delta);
        // The tolerance grows with z because float spacing does: at z 250003.5 it is about 0.25,
        // where neighbouring floats are 1/64 apart.
        ExpectVec(cc.transform().position(), row.end, 1e-3f + 1e-6f * std::fabs(row.end.z));
        EXPECT_EQ(flags, row.flags);
        EXPECT_EQ(cc.collisionFlags, row.flags);
        EXPECT_EQ(cc.isGrounded, row.grounded);
        // The boxes are shared by all rows, so each row takes its own runner away.
        GameObject::Destroy(&cc.gameObject());
    }
}

// Far along z a float step is a hundredth of a unit: a wall there must still stop the runner at its
// face, and the moves that keep pushing into it must not creep through.
TEST_F(CharacterControllerTest, FarDownTheTrackAWallStillStops) {
    Box("ground", {0, -1, 199900}, {60, 2, 400000}, false);
    for (const float z : {150000.3f, 200000.7f, 262000.1f, 333333.3f, 390000.9f}) {
        SCOPED_TRACE(z);
        // The near face is at z + 9, so a runner of radius 1.5 has 7.5 units to go before it
        // touches.
        BoxCollider& wall = Box("wall", {0, 5, z + 10}, {20, 10, 2}, false);
        GameObject& g = GameObject::Create("runner");
        g.transform().SetLocalPosition({0, 0, z});
        auto& cc = g.AddComponent<CharacterController>();
        cc.radius = 1.5f;
        cc.height = 7;
        cc.center = {0, 3.5f, 0};
        // About ten moves of 0.77 reach the wall; the other thirty push into it, so any creep per
        // move would add up.
        for (int i = 0; i < 40; ++i) cc.Move({0, -0.1f, 0.77f});
        // Floats are 1/32 apart at the farthest z, so 0.05 allows one step of rounding but not
        // two.
        EXPECT_LE(cc.bounds().max.z, wall.bounds().min.z + 0.05f);
        EXPECT_TRUE(HasFlag(cc.collisionFlags, CollisionFlags::Sides));
        EXPECT_TRUE(cc.isGrounded);
        GameObject::Destroy(&g);
        GameObject::Destroy(&wall.gameObject());
    }
}

TEST_F(CharacterControllerTest, StepOffsetClimbsLowLedgesOnly) {
    struct Row {
        float stepOffset, ledge;
        bool climbs;
    };
    for (const Row row : {Row{0.5f, 0.4f, true}, Row{0.5f, 0.8f, false}, Row{0.0f, 0.4f, false}}) {
        SCOPED_TRACE(testing::Message() << "step " << row.stepOffset << " ledge " << row.ledge);
        Engine::ResetForTests();
        Box("ground", {0, -1, 0}, {20, 2, 100}, false);
        // Centred at half its height, the ledge stands on the ground with its top at row.ledge.
        Box("ledge", {0, row.ledge * 0.5f, 10}, {20, row.ledge, 10}, false); // front face at z 5
        CharacterController& cc = Controller("runner", {0, 0, 3});
        cc.stepOffset = row.stepOffset;
        const CollisionFlags flags = cc.Move({0, -0.1f, 3});
        const Vec3 p = cc.transform().position();
        if (row.climbs) {
            // A climb covers the whole 3 units and ends on top of the ledge; a blocked runner
            // stops at 5 - 0.5 = 4.5.
            ExpectVec(p, {0, row.ledge, 6});
            EXPECT_FALSE(HasFlag(flags, CollisionFlags::Sides));
        } else {
            ExpectVec(p, {0, 0, 4.5f});
            EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
        }
        EXPECT_TRUE(cc.isGrounded);
    }
}

TEST_F(CharacterControllerTest, HeightAndCentreChangeAtRunTime) {
    Box("ground", {0, -1, 0}, {20, 2, 100}, false);
    Box("roof", {0, 51, 0}, {20, 2, 100}, false); // underside at 50
    GameObject& g = GameObject::Create("runner");
    auto& cc = g.AddComponent<CharacterController>();
    cc.radius = 1.5f;
    cc.height = 7;
    cc.center = {0, 3.5f, 0};
    Recorder& arch = Rec(Box("arch", {0, 30, 0}, Vec3(2), true));
    Frames(5);
    EXPECT_TRUE(arch.others.empty());

    // Height and centre go together: 48 high around the old centre of 3.5 would put the feet at y
    // -20.5.
    cc.height = 48;
    cc.center = {0, 24, 0};
    ExpectVec(cc.bounds().min, {-1.5f, 0, -1.5f});
    ExpectVec(cc.bounds().max, {1.5f, 48, 1.5f});
    Frames(3);
    // The arch spans y 29 to 31, above the old top of 7 and below the new one of 48, so growing
    // alone begins the overlap.
    EXPECT_EQ(arch.others.size(), 1u);
    cc.Move({0, 10, 0});
    // The roof at 50 leaves a 48 high runner 2 units of the 10 asked for.
    EXPECT_NEAR(g.transform().position().y, 2.0f, 1e-4f);
    EXPECT_TRUE(HasFlag(cc.collisionFlags, CollisionFlags::Above));
    cc.Move({0, -10, 0});
    EXPECT_NEAR(g.transform().position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(cc.isGrounded);
}

// A placement a few units on: only Teleport keeps it from being swept.
TEST_F(CharacterControllerTest, TeleportIsTestedWhereItLandsNotOnTheWay) {
    CharacterController& cc = Controller("runner", {0, 0, 0});
    Recorder& between = Rec(Box("between", {0, 1, 2.5f}, {1, 1, 0.2f}, true));
    Recorder& there = Rec(Box("there", {0, 1, 5}, {1, 1, 0.2f}, true));
    Frames(2);
    cc.Teleport({0, 0, 5});
    Frames(2);
    EXPECT_TRUE(between.others.empty());
    EXPECT_EQ(there.others.size(), 1u);
    cc.Move({0, 0, -5}); // running back over it is a move again
    Frames(1);
    // The runner now stands at z 0 and reaches only 0.5, well short of the box at 2.4, so this
    // event can only come from the sweep.
    EXPECT_EQ(between.others.size(), 1u);
}

} // namespace
} // namespace eng

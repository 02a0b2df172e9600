/*
 * Checks that shifting the whole world by one offset leaves everything that depends on positions
 * consistent: the object tree, the trigger sweep of a character controller and running move
 * tweens. The tests build a small scene, call FloatingOrigin::Shift once and compare the result
 * with the unshifted position plus the offset. An object with an OriginGroup stays in place and
 * its children take the shift instead; below an ordinary moved object the local positions stay
 * untouched.
 */
#include "engine/FloatingOrigin.h"

#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng {
namespace {

using test::ExpectVec;
using test::Recorder;

class FloatingOriginTest : public test::PhysicsFixture {
protected:
    // The position is local, so with a parent given it is relative to that parent.
    static GameObject& Obj(const char* name, Vec3 local, Transform* parent = nullptr) {
        GameObject& g = GameObject::Create(name, parent);
        g.transform().SetLocalPosition(local);
        return g;
    }
};

TEST_F(FloatingOriginTest, RootsMoveGroupsStayAndTheirMembersMoveWhetherOnOrOff) {
    GameObject& root = Obj("root", {1, 2, 3000.5f});
    GameObject& child = Obj("child", {0, 1, 5}, &root.transform());
    GameObject& off = Obj("off", {0, 0, 2500});
    off.SetActive(false);
    GameObject& group = Obj("pools", {0, 0, 0});
    group.AddComponent<OriginGroup>();
    GameObject& pool = Obj("pool", {0, 0, 0}, &group.transform());
    // A group inside a group: the shift has to descend through both and reach the member exactly
    // once, 3100.25 - 2048 = 1052.25.
    pool.AddComponent<OriginGroup>();
    GameObject& member = Obj("member", {8, 0, 3100.25f}, &pool.transform());
    member.SetActive(false);
    GameObject& memberPart = Obj("part", {0, 2, 1}, &member.transform());
    GameObject& turned = Obj("turned", {0, 0, 0});
    turned.AddComponent<OriginGroup>();
    turned.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& turnedMember = Obj("turnedMember", {0, 0, 0}, &turned.transform());
    // Placed in world space because the group is turned by 90 degrees. The world offset along z
    // lies along the member's local x axis, so adding it to the local position unturned would send
    // the member sideways.
    turnedMember.transform().SetPosition({0, 0, 3000});

    FloatingOrigin::Shift({0, 0, -2048});

    EXPECT_EQ(root.transform().position(), Vec3(1, 2, 952.5f)); // a power of two moves it exactly
    EXPECT_EQ(child.transform().localPosition(), Vec3(0, 1, 5));
    EXPECT_EQ(off.transform().position(), Vec3(0, 0, 452));
    EXPECT_EQ(group.transform().position(), Vec3(0));
    EXPECT_EQ(pool.transform().position(), Vec3(0));
    EXPECT_EQ(member.transform().position(), Vec3(8, 0, 1052.25f));
    EXPECT_EQ(memberPart.transform().localPosition(), Vec3(0, 2, 1));
    ExpectVec(turnedMember.transform().position(), {0, 0, 952}, 1e-3f);
    EXPECT_EQ(turned.transform().position(), Vec3(0));
}

TEST_F(FloatingOriginTest, AControllerIsNotSweptAcrossTheShiftButItsOwnMoveStillIs) {
    CharacterController& runner = Controller("runner", {0, 0, 0});
    Recorder& behind = Rec(Box("behind", {0, 1, -4}, Vec3(1), true));
    Recorder& ahead = Rec(Box("ahead", {0, 1, 3}, Vec3(1), true));
    Frames(2);
    // The world moves forward by 6 (the trigger behind ends up between the controller's old and new
    // coordinates) while the controller itself runs 5 on, through the trigger ahead.
    runner.transform().SetLocalPosition(runner.transform().localPosition() + eng::Vec3(0, 0, 5.0f));
    // After this the runner stands at 5 + 6 = 11, with the triggers at 2 and 9. A sweep from the
    // old coordinate 0 would cross both; one from the shifted start at 6 meets only the trigger
    // ahead.
    FloatingOrigin::Shift({0, 0, 6});
    Frames(2);
    EXPECT_TRUE(behind.others.empty());
    EXPECT_EQ(ahead.others.size(), 1u);
    ExpectVec(runner.transform().position(), {0, 0, 11});
}

TEST_F(FloatingOriginTest, MoveTweensKeepTheirPathInTheShiftedWorld) {
    const Vec3 by(0, 0, -1024);
    auto move = [](GameObject& g, Vec3 to, TweenSpace space, float delay) {
        TweenParams p = TweenParams::MoveTo(to, 1.0f);
        p.ease = Ease::Linear;
        p.space = space;
        p.delay = delay;
        Tweens::Start(g, p);
    };
    GameObject& flying = Obj("flying", {0, 0, 1100});
    move(flying, {0, 10, 1200}, TweenSpace::World, 0.0f);
    GameObject& waiting = Obj("waiting", {0, 0, 1100});
    // Still in its delay when the shift comes, so its target has to move although its motion has
    // not begun.
    move(waiting, {0, 0, 1300}, TweenSpace::World, 0.5f);
    GameObject& pools = Obj("pools", {0, 0, 0});
    pools.AddComponent<OriginGroup>();
    GameObject& member = Obj("member", {0, 0, 1100}, &pools.transform());
    // The parent is a group and stays put, so this local target must take the offset itself.
    move(member, {4, 0, 1150}, TweenSpace::Local, 0.0f);
    GameObject& carrier = Obj("carrier", {0, 0, 1100});
    GameObject& riding = Obj("riding", {0, 0, 0}, &carrier.transform());
    // Here the carrier moves, so shifting the local target as well would count the offset twice.
    move(riding, {0, 3, 2}, TweenSpace::Local, 0.0f);

    Frames(15); // a quarter of the way for the tweens without a delay
    FloatingOrigin::Shift(by);
    ExpectVec(flying.transform().position(), Vec3(0, 2.5f, 1125) + by, 1e-3f);
    Frames(120);

    ExpectVec(flying.transform().position(), Vec3(0, 10, 1200) + by);
    ExpectVec(waiting.transform().position(), Vec3(0, 0, 1300) + by);
    ExpectVec(member.transform().position(), Vec3(4, 0, 1150) + by);
    ExpectVec(riding.transform().localPosition(), {0, 3, 2});
    ExpectVec(riding.transform().position(), Vec3(0, 3, 1102) + by);
}

} // namespace
} // namespace eng

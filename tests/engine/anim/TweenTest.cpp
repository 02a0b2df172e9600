#include "engine/anim/Tween.h"

#include <cmath>
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "tests/EngineFixture.h"

using namespace eng;

namespace {
struct Listener : Behaviour {
    int done = 0;
    std::function<void(Listener&)> onDone;
    static constexpr CallName<Listener> kDone{"Done"};
    Listener() { Expose(kDone, &Listener::Done); }
    void Done() {
        ++done;
        if (onDone) onDone(*this);
    }
};

/// Difference of two angles in degrees, folded into -180..180.
float AngleDiff(float a, float b) {
    // fmod keeps the sign of its first argument and stays within 360 either way, so one correction
    // below is enough: 350 becomes -10.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

class TweenTest : public EngineTest {
protected:
    // A tenth of a second per frame, so a frame count reads as tenths: Frames(5, kDt) is 0.5 s.
    static constexpr double kDt = 0.1;
    // A plain pointer that is not cleared when a test destroys the object, so Obj() and Pos() must
    // not be used once it has been freed.
    GameObject* obj_ = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        obj_ = &GameObject::Create("tweened");
    }
    GameObject& Obj() const { return *obj_; }
    Vec3 Pos() const { return Obj().transform().position(); }
    // Linear, so the expected x is plain proportion, and limited to the x axis. The shared default
    // name makes a second start on the same object a replacement; pass another name to run two
    // side by side.
    static TweenParams LinearMoveX(float x, float time, const char* name = "move") {
        TweenParams p = TweenParams::MoveTo({x, 0, 0}, time, Axis::X);
        p.ease = Ease::Linear;
        p.name = name;
        return p;
    }
};
} // namespace

TEST(TweenEase, KeyPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::EaseInQuad, 0.5f, 0.25f},     {Ease::EaseOutQuad, 0.5f, 0.75f},
        {Ease::EaseInOutQuad, 0.25f, 0.125f}, {Ease::EaseInOutQuad, 0.75f, 0.875f}, {Ease::EaseOutBounce, 0.5f, 0.765625f},
        {Ease::EaseOutBounce, 0.9f, 0.988125f}, {Ease::EaseOutBack, 0.5f, 1.0876975f}, // overshoots, then settles
        {Ease::Linear, -1.0f, 0.0f},         {Ease::EaseOutBack, 2.0f, 1.0f},     // progress is clamped
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
    // The ends are compared exactly, without a tolerance, because a finished tween has to land on
    // its target and not beside it.
    for (Ease e : {Ease::Linear, Ease::EaseInQuad, Ease::EaseOutQuad, Ease::EaseInOutQuad, Ease::EaseOutBounce, Ease::EaseOutBack}) {
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << int(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << int(e);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTargetIsReachedExactly) {
    Obj().transform().SetLocalScale(Vec3(1.0f));
    Tweens::Start(Obj(), TweenParams::ScaleTo({3, 3, 3}, 1.0f));
    Frames(5, kDt);
    // Half the time gives 0.75 of the way under the default ease, so the scale is 1 + 2 * 0.75 =
    // 2.5; a linear ease would give 2.
    EXPECT_NEAR(Obj().transform().localScale().x, 1.0f + 2.0f * 0.75f, 1e-4f);
    Frames(6, kDt);
    EXPECT_EQ(Obj().transform().localScale(), Vec3(3.0f));
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    TweenParams p = LinearMoveX(10.0f, 1.0f);
    p.delay = 0.5f;
    Tweens::Start(Obj(), p);
    Frames(3, kDt);
    EXPECT_TRUE(Tweens::IsRunning(Obj(), "move"));
    EXPECT_EQ(Pos().x, 0.0f); // still waiting
    // Clears x and sets it to 2 during the delay. Had the start been read at the call to Start,
    // the half-way point would be 5; read at the end of the delay it is 2 + 8 / 2 = 6.
    Obj().transform().SetLocalPosition(Obj().transform().localPosition() * eng::Vec3(0, 1, 1) + eng::Vec3(2.0f, 0, 0));
    Frames(7, kDt); // 1.0 s: half way from where it stood at 0.5 s
    EXPECT_NEAR(Pos().x, 6.0f, 1e-4f);
    Frames(5, kDt);
    EXPECT_FLOAT_EQ(Pos().x, 10.0f);
    EXPECT_FALSE(Tweens::IsRunning(Obj(), "move"));
}

TEST_F(TweenTest, TimeScaleZeroFreezesDelayAndMotion) {
    TweenParams p = LinearMoveX(10.0f, 1.0f);
    p.delay = 0.2f;
    const TweenHandle h = Tweens::Start(Obj(), p);
    Frames(1, kDt);
    // The first freeze falls inside the 0.2 s delay and the second, further down, inside the
    // motion, so both phases are shown to stand still.
    Time::SetTimeScale(0.0f);
    Frames(20, kDt);
    EXPECT_EQ(Pos().x, 0.0f);
    Time::SetTimeScale(1.0f);
    Frames(6, kDt); // 0.7 s of scaled time: 0.5 s of motion
    EXPECT_NEAR(Pos().x, 5.0f, 1e-4f);
    Time::SetTimeScale(0.0f);
    Frames(20, kDt);
    EXPECT_NEAR(Pos().x, 5.0f, 1e-4f);
    EXPECT_TRUE(Tweens::IsRunning(h));
}

TEST_F(TweenTest, LoopRestartsAndPingPongComesBackForever) {
    struct Case {
        TweenLoop loop;
        int frames;
        float x;
    };
    const Case cases[] = {
        {TweenLoop::Loop, 5, 5.0f},      {TweenLoop::Loop, 13, 3.0f},     {TweenLoop::Loop, 37, 7.0f},
        {TweenLoop::PingPong, 5, 5.0f},  {TweenLoop::PingPong, 13, 7.0f}, {TweenLoop::PingPong, 20, 0.0f},
        {TweenLoop::PingPong, 41, 1.0f},
    };
    for (const Case& c : cases) {
        Clean();
        GameObject& g = GameObject::Create("looped");
        g.transform().SetLocalPosition({0, 1, 2});
        auto& l = g.AddComponent<Listener>();
        TweenParams p = LinearMoveX(10.0f, 1.0f);
        p.loop = c.loop;
        p.onComplete = {&l, Listener::kDone};
        Tweens::Start(g, p);
        Frames(c.frames, kDt);
        EXPECT_NEAR(g.transform().position().x, c.x, 1e-3f) << int(c.loop) << " after " << c.frames;
        EXPECT_EQ(g.transform().position().y, 1.0f);
        EXPECT_TRUE(Tweens::IsRunning(g, "move"));
        EXPECT_EQ(l.done, 0) << "a looping tween never completes";
    }
}

TEST_F(TweenTest, CompletionCallRunsOnceAndMayStartTheNextTween) {
    auto& l = Obj().AddComponent<Listener>();
    l.onDone = [this](Listener& self) {
        if (self.done == 1) Tweens::Start(Obj(), LinearMoveX(0.0f, 0.5f)); // same name, from inside the step
    };
    TweenParams p = LinearMoveX(10.0f, 0.5f);
    p.onComplete = {&l, Listener::kDone};
    Tweens::Start(Obj(), p);
    Frames(5, kDt);
    EXPECT_EQ(l.done, 1);
    EXPECT_FLOAT_EQ(Pos().x, 10.0f);
    EXPECT_TRUE(Tweens::IsRunning(Obj(), "move"));
    Frames(10, kDt);
    EXPECT_FLOAT_EQ(Pos().x, 0.0f);
    EXPECT_EQ(l.done, 1); // the follow-up had no callback
}

TEST_F(TweenTest, StoppedOrReplacedTweensDoNotComplete) {
    auto& l = Obj().AddComponent<Listener>();
    TweenParams first = LinearMoveX(10.0f, 1.0f);
    first.onComplete = {&l, Listener::kDone};
    Tweens::Start(Obj(), first);
    Tweens::Start(Obj(), TweenParams::ScaleTo({2, 2, 2}, 1.0f)); // unnamed: replaces nothing, never replaced
    Frames(5, kDt);
    EXPECT_NEAR(Pos().x, 5.0f, 1e-4f);
    Tweens::Start(Obj(), LinearMoveX(-5.0f, 1.0f)); // replaces "move" from where it stands
    EXPECT_EQ(Tweens::Count(), 2u);
    Frames(5, kDt);
    EXPECT_NEAR(Pos().x, 0.0f, 1e-4f);
    Frames(6, kDt);
    EXPECT_FLOAT_EQ(Pos().x, -5.0f);
    EXPECT_EQ(Obj().transform().localScale(), Vec3(2.0f));
    EXPECT_EQ(l.done, 0);

    const TweenHandle h = Tweens::Start(Obj(), first);
    Tweens::Start(Obj(), LinearMoveX(0.0f, 1.0f, "other"));
    Frames(2, kDt);
    Tweens::Stop(Obj(), "move");
    EXPECT_FALSE(Tweens::IsRunning(h));
    EXPECT_TRUE(Tweens::IsRunning(Obj(), "other"));
    Tweens::StopAll(Obj());
    const Vec3 at = Pos();
    Frames(20, kDt);
    EXPECT_EQ(Pos(), at);
    EXPECT_EQ(l.done, 0);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, AxisMaskLeavesOtherAxesToOtherCode) {
    Obj().transform().SetLocalPosition({1, 2, 3});
    // The 99s are decoys: x and z are outside the mask, so these values must never be approached.
    TweenParams p = TweenParams::MoveTo({99, 12, 99}, 1.0f, Axis::Y);
    p.ease = Ease::Linear;
    Tweens::Start(Obj(), p);
    for (int i = 0; i < 5; ++i) {
        Obj().transform().SetLocalPosition(Obj().transform().localPosition() + eng::Vec3(0, 0, 1.0f)); // someone else drives z meanwhile
        Frames(1, kDt);
    }
    // After five frames y is half way from 2 to 12, while z carries the five steps added from
    // outside, 3 + 5 = 8. Writing back a z stored at the start would lose them.
    EXPECT_EQ(Pos().x, 1.0f);
    EXPECT_NEAR(Pos().y, 7.0f, 1e-4f);
    EXPECT_EQ(Pos().z, 8.0f);
    Frames(6, kDt);
    EXPECT_EQ(Pos(), Vec3(1, 12, 8));
}

TEST_F(TweenTest, RotationTurnsEachMaskedAxisTheShorterWay) {
    Obj().transform().SetEulerAngles({15, 30, 0});
    TweenParams p = TweenParams::RotateTo({-12.448f, 200, 0}, 1.0f, Axis::X);
    p.ease = Ease::Linear;
    Tweens::Start(Obj(), p);
    Frames(5, kDt);
    // From 15 to -12.448 is 27.448 degrees down, so half way is 1.276. The comparison goes through
    // AngleDiff because the engine may report the same angle as a value near 360.
    EXPECT_NEAR(AngleDiff(Obj().transform().eulerAngles().x, 15.0f - 27.448f / 2), 0.0f, 1e-3f);
    Frames(6, kDt);
    const Vec3 e = Obj().transform().eulerAngles();
    EXPECT_NEAR(AngleDiff(e.x, -12.448f), 0.0f, 1e-3f);
    EXPECT_NEAR(AngleDiff(e.y, 30.0f), 0.0f, 1e-3f); // not in the mask

    // Back from the wrapped reading (347.552) to 15 is 27.448 degrees up, not 332 down.
    p.to = {15, 0, 0};
    Tweens::Start(Obj(), p);
    Frames(5, kDt);
    // The same midpoint as on the way out, 1.276; the long way round would stand near 181 here.
    EXPECT_NEAR(AngleDiff(Obj().transform().eulerAngles().x, 15.0f - 27.448f / 2), 0.0f, 1e-3f);
}

TEST_F(TweenTest, LocalAndWorldSpaceUnderAParent) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalPosition({100, 0, 0});
    Obj().transform().SetParent(&parent.transform(), false);
    GameObject& other = GameObject::Create("other", &parent.transform());
    // No space is set here, so this also pins the default to world space: world x 110 under a
    // parent at 100 is local 10. The local target 5 below ends at world 105.
    TweenParams world = TweenParams::MoveTo({110, 0, 0}, 0.5f, Axis::X);
    TweenParams local = TweenParams::MoveTo({5, 0, 0}, 0.5f, Axis::X);
    local.space = TweenSpace::Local;
    Tweens::Start(Obj(), world);
    Tweens::Start(other, local);
    Frames(6, kDt);
    EXPECT_FLOAT_EQ(Obj().transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(other.transform().position().x, 105.0f);
}

TEST_F(TweenTest, DestroyedObjectOrCallbackTargetEndsSilently) {
    GameObject& listenerObj = GameObject::Create("listener");
    auto& l = listenerObj.AddComponent<Listener>();
    TweenParams p = LinearMoveX(10.0f, 0.5f);
    p.onComplete = {&l, Listener::kDone};
    Tweens::Start(Obj(), p);
    GameObject& second = GameObject::Create("second");
    Tweens::Start(second, p);
    Frames(2, kDt);
    GameObject::Destroy(&Obj());
    Frames(5, kDt);
    EXPECT_EQ(l.done, 1); // only the survivor completed
    EXPECT_EQ(Tweens::Count(), 0u);

    Tweens::Start(second, p);
    GameObject::Destroy(&listenerObj);
    Frames(6, kDt);
    EXPECT_FLOAT_EQ(second.transform().position().x, 10.0f);
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{});
}

TEST_F(TweenTest, SwitchedOffObjectKeepsMovingAndZeroTimeJumps) {
    Tweens::Start(Obj(), LinearMoveX(10.0f, 1.0f));
    Obj().SetActive(false);
    Frames(5, kDt);
    EXPECT_NEAR(Pos().x, 5.0f, 1e-4f);

    auto& l = Obj().AddComponent<Listener>();
    TweenParams p = LinearMoveX(-3.0f, 0.0f);
    p.delay = 0.3f;
    p.loop = TweenLoop::Loop;
    p.onComplete = {&l, Listener::kDone};
    Tweens::Start(Obj(), p);
    Frames(2, kDt);
    EXPECT_NEAR(Pos().x, 5.0f, 1e-4f); // the replaced tween stopped where it was, the new one waits
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(Pos().x, -3.0f);
    EXPECT_EQ(l.done, 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

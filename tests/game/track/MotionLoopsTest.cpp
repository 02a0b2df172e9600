// The motions the models carry, on their own: a letter's bob, a power look's loop while shown,
// and the drifting clouds a platform brings home.
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/object/GameObject.h"
#include "game/track/DriftHome.h"
#include "game/track/LetterBob.h"
#include "game/track/LoopWhileShown.h"
#include "tests/EngineFixture.h"

using eng::GameObject;
using eng::Vec3;

namespace {

class MotionLoopsTest : public EngineTest {};

TEST_F(MotionLoopsTest, ALetterBobsFromItsRestHeightEachTimeItIsShownAndNotWhileHidden) {
    GameObject& letter = GameObject::Create("Model");
    letter.transform().SetLocalPosition({1, 2, 3});
    letter.AddComponent<LetterBob>();
    float highest = 2.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const Vec3 at = letter.transform().localPosition();
        EXPECT_EQ(at.x, 1.0f);
        EXPECT_EQ(at.z, 3.0f);
        EXPECT_GE(at.y, 2.0f - 1e-4f);
        EXPECT_LE(at.y, 2.5f + 1e-4f);
        highest = std::max(highest, at.y);
    }
    EXPECT_GT(highest, 2.45f) << "it reaches the top of its bob";
    letter.SetActive(false); // handed back to its pool half way up
    EXPECT_FALSE(eng::Tweens::IsRunning(letter, "bob"));
    const Vec3 hidden = letter.transform().localPosition();
    Frames(10);
    EXPECT_EQ(letter.transform().localPosition(), hidden) << "no tween on a hidden letter";
    letter.SetActive(true);
    EXPECT_EQ(letter.transform().localPosition(), Vec3(1, 2, 3)) << "stood again from its rest height";
    EXPECT_TRUE(eng::Tweens::IsRunning(letter, "bob"));
}

TEST_F(MotionLoopsTest, ALoopRunsOnlyWhileShownAndEachShowingStartsFromTheRestPose) {
    struct Case {
        const char* what;
        eng::TweenParams params;
    };
    const Case cases[] = {
        {"a bob", eng::TweenParams::MoveTo({0, 3, 0}, 0.5f, eng::Axis::Y)},
        {"a flap", eng::TweenParams::RotateTo({0, 40, 0}, 0.25f, eng::Axis::Y)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& look = GameObject::Create("Model");
        look.SetActive(false); // the runner's looks wait hidden
        look.transform().SetLocalPosition({0, 1, 0});
        look.transform().SetLocalEulerAngles({0, -10, 0});
        auto& loop = look.AddComponent<LoopWhileShown>();
        loop.params = c.params;
        loop.params.space = eng::TweenSpace::Local;
        loop.params.loop = eng::TweenLoop::PingPong;
        loop.params.name = "loop";
        loop.restPosition = look.transform().localPosition();
        loop.restEuler = look.transform().localEulerAngles();
        const eng::Quat restRotation = look.transform().localRotation();
        Frames(5);
        EXPECT_FALSE(eng::Tweens::IsRunning(look, "loop"));
        for (int showing = 0; showing < 2; ++showing) {
            look.SetActive(true);
            EXPECT_TRUE(eng::Tweens::IsRunning(look, "loop"));
            EXPECT_EQ(look.transform().localPosition(), Vec3(0, 1, 0)) << showing;
            EXPECT_NEAR(std::abs(glm::dot(look.transform().localRotation(), restRotation)), 1.0f, 1e-5f) << showing;
            Frames(9); // part way: the pose has moved
            look.SetActive(false);
            EXPECT_FALSE(eng::Tweens::IsRunning(look, "loop"));
        }
        eng::Destroy(&look);
        Frames(1);
    }
}

TEST_F(MotionLoopsTest, APlatformBringsEveryCloudItCarriesHomeAndNoOtherCloud) {
    GameObject& platform = GameObject::Create("Path # 0");
    GameObject& other = GameObject::Create("Path # 1");
    const auto cloud = [](GameObject& parent, Vec3 at) -> GameObject& {
        GameObject& g = GameObject::Create("Cloud", &parent.transform());
        g.transform().SetLocalPosition(at);
        g.AddComponent<DriftHome>();
        return g;
    };
    GameObject& near = cloud(platform, {-50, 60, 20});
    GameObject& far = cloud(platform, {50, 70, 150});
    GameObject& elsewhere = cloud(other, {0, 65, 80});
    for (GameObject* g : {&near, &far, &elsewhere}) g->transform().SetLocalPosition(g->transform().localPosition() + Vec3(30, 0, 0));
    far.SetActive(false); // out of view: its drift switched off with it
    std::vector<DriftHome*> scratch;
    DriftHome::ReturnAll(platform, scratch);
    EXPECT_EQ(near.transform().localPosition(), Vec3(-50, 60, 20));
    EXPECT_EQ(far.transform().localPosition(), Vec3(50, 70, 150));
    EXPECT_EQ(elsewhere.transform().localPosition(), Vec3(30, 65, 80)) << "another platform's cloud stays where the wind took it";
}

} // namespace

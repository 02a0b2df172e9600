#include <memory>

#include "content/models/ItemModels.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/object/Prefab.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Render.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/track/ActionOnCollision.h"
#include "game/track/ItemControl.h"
#include "game/track/OnDisableComponents.h"
#include "game/track/balloon.h"
#include "game/track/growing_objects.h"
#include "game/track/hazelnut.h"
#include "game/track/rainbow.h"
#include "game/ui/SoundFxManager.h"
#include "tests/game/track/PropTestSupport.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec3;

namespace {
class AnimatedPropsTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        eng::Audio::UseBackend(nullptr);
        GameObject& sound = GameObject::Create("SoundFxManager");
        auto& sfx = sound.AddComponent<SoundFxManager>();
        GameObject& src = GameObject::Create("_mushroomJumpSound", &sound.transform());
        sfx._mushroomJumpSound = &src.AddComponent<eng::AudioSource>();
        sfx._plantGrowSound = std::make_shared<const eng::AudioClip>(eng::AudioClip{"plantGrow"});
    }
    // Matches on the clip name given in SetUp, adding 1 for a match and 0 otherwise. The total
    // runs from the start of the test, so a second sound shows as 2, not as a fresh 1.
    static int GrowSounds() {
        int n = 0;
        for (const auto& e : eng::Audio::Recorder()->events) n += e.clip == "plantGrow";
        return n;
    }
    // The uneven size (2, 3, 2) is set before the component is added; it is the full size the
    // tests expect after growth, so a plant that came back evenly scaled would be noticed.
    static growing_objects& Plant(float time) {
        GameObject& g = GameObject::Create("flower");
        g.transform().SetLocalScale({2, 3, 2});
        auto& box = g.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        auto& grow = g.AddComponent<growing_objects>();
        grow.time = time;
        return grow;
    }
};
} // namespace

TEST_F(AnimatedPropsTest, PlantWithNoTimeGrowsInOneSecondAndSoundsOnce) {
    growing_objects& plant = Plant(0.0f);
    GameObject& grower = Probe("Grower", 10);
    // This frame takes the plant down to zero scale. The touch has to come after it, since growth
    // is measured from there.
    Frames(1);
    EXPECT_EQ(plant.transform().localScale(), Vec3(0.0f));
    Touch(grower, Vec3(0));
    EXPECT_EQ(GrowSounds(), 1);
    // The zero time is replaced by one second: at 0.8 s the height is still under 3, and at 0.8 +
    // 0.3 = 1.1 s the plant is full size.
    Advance(0.8);
    EXPECT_LT(plant.transform().localScale().y, 3.0f);
    Advance(0.3);
    EXPECT_EQ(plant.transform().localScale(), Vec3(2, 3, 2));

    // Later visits repeat the tween towards the same size, silently: only a plant still in the
    // ground is heard.
    Leave(grower);
    // Outlasts the one-second pause between a plant's sounds, so the silence at the next touch
    // comes from the plant being grown and not from the pause.
    Advance(1.0);
    Touch(grower, Vec3(0));
    EXPECT_EQ(GrowSounds(), 1);
    EXPECT_EQ(plant.transform().localScale(), Vec3(2, 3, 2));
}

TEST_F(AnimatedPropsTest, SecondGrowerWithinASecondIsNotHeardAndOtherVolumesDoNothing) {
    growing_objects& a = Plant(2.0f);
    growing_objects& b = Plant(2.0f);
    b.transform().SetLocalPosition({30, 0, 0});
    GameObject& stranger = Probe("Coin");
    GameObject& grower = Probe("Grower", 10);
    Frames(1);
    // The stranger touches first, while the plant is still at zero, so growth set off by the wrong
    // volume would show at once.
    Touch(stranger, Vec3(0));
    EXPECT_EQ(a.transform().localScale(), Vec3(0.0f));
    Touch(grower, Vec3(0));
    Leave(grower);
    Touch(grower, Vec3(0)); // still small: the first sound's second is not over
    EXPECT_EQ(GrowSounds(), 1);
    EXPECT_FALSE(a.playSound);
    Advance(1.0);
    EXPECT_TRUE(a.playSound);
    Touch(grower, {30, 0, 0}); // another plant has its own sound
    EXPECT_EQ(GrowSounds(), 2);
}

TEST_F(AnimatedPropsTest, OnTheUnicornPlantsStayInTheGroundAndNutsHangOn) {
    GameObject& unicorn = Unicorn();
    growing_objects& plant = Plant(1.0f);
    GameObject& nut = GameObject::Create("nut");
    nut.AddComponent<eng::BoxCollider>().isTrigger = true;
    auto& anim = nut.AddComponent<eng::Animation>();
    anim.AddClip(std::make_shared<const eng::AnimationClip>(eng::AnimationClip{"nut_fall 1", 0.5f, false, {}}));
    nut.AddComponent<hazelnut>();
    GameObject& grower = Probe("Grower", 10, Vec3(4));
    Frames(1);
    // Switched on after the props' first frame but before the touch. The plant and the nut both
    // stand at the origin, so the one touch is offered to both.
    unicorn.SetActive(true);
    Touch(grower, Vec3(0));
    // Twice the plant's growing time, so a growth that had merely started late would still be
    // seen.
    Advance(2.0);
    EXPECT_EQ(plant.transform().localScale(), Vec3(0.0f));
    EXPECT_EQ(GrowSounds(), 0);
    // An empty history means the clip was not played at all, which is stronger than finding it no
    // longer playing.
    EXPECT_TRUE(anim.history().empty());
}

TEST_F(AnimatedPropsTest, NutMirroredOnceOnTheLeftDropsWhenReachedAndItsPlayerStopsAfterTheDrop) {
    GameObject& holder = GameObject::Create("nutPool");
    GameObject& nut = eng::Instantiate(HazelnutTemplate(), {-8, 0, 40}, eng::Quat(1, 0, 0, 0), &holder.transform());
    GameObject& right = eng::Instantiate(HazelnutTemplate(), {8, 0, 40}, eng::Quat(1, 0, 0, 0), &holder.transform());
    GameObject& grower = Probe("Grower", 10, {60, 12, 8});
    Frames(1);
    EXPECT_EQ(nut.transform().localScale().x, -1.0f);
    EXPECT_EQ(right.transform().localScale().x, 1.0f);
    auto* anim = nut.GetComponent<eng::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->enabled());
    const eng::Transform& shell = *nut.transform().Find("Model")->Find("Nut");
    EXPECT_GT(shell.localPosition().y, 7.0f) << "hangs above the runner's head before the drop";

    // Drops the lines written while the nuts were set up, leaving those of the touch: one "play"
    // for the nut at x -8 and one for the nut at x 8.
    eng::Log::Clear();
    Touch(grower, {0, 6, 40});
    EXPECT_EQ(eng::Log::Lines(), (std::vector<std::string>{"play", "play"}));
    EXPECT_TRUE(anim->IsPlaying("nut_fall 1"));
    Advance(0.9);
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(shell.localPosition().y, 0.0f) << "lies on the ground, where its volume always was";

    // Moved over to the other side it keeps its first mirroring.
    nut.SetActive(false);
    // Multiplying by (0, 1, 1) clears the old x and keeps y and z, then 8 is added: (-8, 0, 40)
    // becomes (0, 0, 40) and then (8, 0, 40).
    nut.transform().SetLocalPosition(nut.transform().localPosition() * eng::Vec3(0, 1, 1) + eng::Vec3(8.0f, 0, 0));
    nut.SetActive(true);
    Frames(2);
    EXPECT_EQ(nut.transform().localScale().x, -1.0f);
}

TEST_F(AnimatedPropsTest, RainbowRisesFromItsSecondSwitchOnAndSinksAwayTwoSecondsAfterTheTop) {
    // Built as a template is, so that the settings are in place for the creation step.
    const eng::Prefab sky{"sky rainbow", true, [](GameObject& root) {
                              root.AddComponent<eng::Animation>().AddClip(
                                  std::make_shared<const eng::AnimationClip>(eng::AnimationClip{"move_up", 1.0f, false, {}}));
                              auto& bow = root.AddComponent<rainbow>();
                              bow.moveUpPosition = 80.0f;
                              bow.time = 2.0f;
                              bow.delay = 0.5f;
                          }};
    GameObject& r = eng::Instantiate(sky, {5, 0, 9});
    auto& anim = *r.GetComponent<eng::Animation>();
    EXPECT_EQ(eng::Log::Lines(), std::vector<std::string>{"animation componment on gameobject not found"});
    // The first frame hides the rainbow and parks it at y 71, nine below its top of 80, with x and
    // z kept. No move is running yet; that waits for the next switch-on.
    Frames(1);
    EXPECT_FALSE(r.activeSelf());
    EXPECT_EQ(r.transform().localPosition(), Vec3(5, 71, 9));
    EXPECT_FALSE(eng::Tweens::IsRunning(r, "rainbowMove"));

    r.SetActive(true);
    EXPECT_TRUE(anim.IsPlaying("move_up"));
    // Counted from the switch-on, the rise starts at 0.5 s and ends at 0.5 + 2 = 2.5 s, and the
    // rainbow goes two seconds later, at 4.5 s. The checks fall at 0.4, 2.6, 4.4 and 4.7 s.
    Advance(0.4);
    EXPECT_EQ(r.transform().localPosition().y, 71.0f) << "waits out its delay";
    Advance(2.2);
    EXPECT_EQ(r.transform().localPosition(), Vec3(5, 80, 9));
    EXPECT_TRUE(r.activeSelf());
    Advance(1.8);
    EXPECT_TRUE(r.activeSelf());
    Advance(0.3);
    EXPECT_FALSE(r.activeSelf());
    EXPECT_EQ(r.transform().localPosition(), Vec3(5, 77, 9));
    EXPECT_EQ(r.transform().localScale(), Vec3(0.5f));
    eng::Log::Clear();
}

TEST_F(AnimatedPropsTest, ShrinkingItemSwellsForTheCollectorVanishesForStrangersAndAlwaysComesBack) {
    struct Case {
        const char* parentName;
        const char* tag;
        int layer;
        bool vanishes;
        float scaleAfterHalfASecond;
    };
    const Case cases[] = {
        {"Row", "Coin", 0, true, 0.2f},          {"Row", "CoinCollector", 10, false, 5.0f},
        {"Row", "Untagged", 10, false, 0.2f},    {"Row", "Untagged", 11, false, 0.2f},
        {"Parent", "Coin", 0, false, 0.2f},      {"Parent", "CoinCollector", 0, false, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parentName) + " / " + c.tag + " / layer " + std::to_string(c.layer));
        GameObject& parent = GameObject::Create(c.parentName);
        GameObject& item = GameObject::Create("puff", &parent.transform());
        item.AddComponent<eng::SphereCollider>().isTrigger = true;
        auto& action = item.AddComponent<ActionOnCollision>();
        GameObject& probe = Probe(c.tag, c.layer);
        Frames(1);
        EXPECT_EQ(item.transform().localScale(), Vec3(0.2f));
        Touch(probe, Vec3(0));
        EXPECT_EQ(item.activeSelf(), !c.vanishes);
        Advance(0.6);
        EXPECT_NEAR(item.transform().localScale().x, c.scaleAfterHalfASecond, 1e-4f);
        Leave(probe);
        EXPECT_TRUE(action.IsInvoking(ActionOnCollision::kOrignalPos));
        Advance(4.5);
        EXPECT_TRUE(item.activeSelf());
        Advance(0.6);
        EXPECT_NEAR(item.transform().localScale().x, 0.2f, 1e-4f);
        eng::GameObject::Destroy(&parent);
        eng::GameObject::Destroy(&probe);
        Frames(1);
    }
}

TEST_F(AnimatedPropsTest, TexturesOutOfRangeFallBackToTheFirstOnTheRenderersOwnMaterial) {
    auto shared = std::make_shared<eng::Material>("wrap");
    shared->texture = "plain";
    GameObject& g = GameObject::Create("candy");
    auto& r = g.AddComponent<eng::MeshRenderer>();
    r.sharedMaterial = shared;
    auto& item = g.AddComponent<ItemControl>();
    item.mat = &r;
    item.tex = {"stripes", "dots", "checker"};
    // With three textures the valid indexes are 0 to 2, so -1 and 3 test just outside each end and
    // give "stripes". Starting with 1 makes the first fallback a visible change from "dots".
    const std::pair<int, const char*> cases[] = {{1, "dots"}, {-1, "stripes"}, {3, "stripes"}, {2, "checker"}};
    for (const auto& [idx, want] : cases) {
        item.ChangeTexture(idx);
        EXPECT_EQ(r.sharedMaterial->texture, want) << idx;
    }
    // The renderer now points at a different material, which is why the texture could change while
    // the shared one still reads "plain".
    EXPECT_NE(r.sharedMaterial, shared);
    EXPECT_EQ(shared->texture, "plain") << "others drawn with the material keep their look";
}

TEST_F(AnimatedPropsTest, TimedItemLivesItsWaitWithItsColliderOnThenGoes) {
    GameObject& g = GameObject::Create("bullet");
    auto& box = g.AddComponent<eng::BoxCollider>();
    // Starts switched off, so that finding it on later shows InitBullet did it.
    box.SetEnabled(false);
    auto& item = g.AddComponent<ItemControl>();
    item.coll = &box;
    item.waitTime = 1.0f;
    // The item destroys itself during the test; the Ref can still be asked whether it lives, where
    // the plain reference could no longer be used.
    const Ref<GameObject> ref = &g;
    Frames(1);
    item.InitBullet();
    EXPECT_TRUE(box.enabled());
    eng::Time::SetTimeScale(0.0f);
    // Three times the wait passes with the time scale at zero and uses up none of it. After the
    // scale is restored, 0.9 s is still short of the one second and 1.1 s is past it.
    Advance(3.0);
    EXPECT_TRUE(ref.IsAlive()) << "the freeze holds its clock";
    eng::Time::SetTimeScale(1.0f);
    Advance(0.9);
    EXPECT_TRUE(ref.IsAlive());
    Advance(0.2);
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(AnimatedPropsTest, BalloonBobsBetweenItsPlaceAndItsHeightAndTheBarRefillsASecondAfterHiding) {
    GameObject& b = GameObject::Create("balloons");
    b.transform().SetLocalPosition({-16, 3, 30});
    auto& bob = b.AddComponent<balloon>();
    // A height to reach, not a distance to add: from y 3 the balloon climbs to 5, not 8. It takes
    // one second each way, so it is at 5 after 1 s, halfway down at 4 after 1.5 s and back at 3
    // after 2 s.
    bob.yPos = 5.0f;
    bob.time = 1.0f;
    Frames(1);
    Advance(1.0);
    EXPECT_NEAR(b.transform().position().y, 5.0f, 0.05f);
    Advance(0.5);
    EXPECT_NEAR(b.transform().position().y, 4.0f, 0.05f);
    Advance(0.5);
    EXPECT_NEAR(b.transform().position().y, 3.0f, 0.05f);
    EXPECT_EQ(b.transform().position().z, 30.0f);

    GameObject& bar = GameObject::Create("MagnetBarFill");
    auto& img = bar.AddComponent<eng::Image>();
    bar.AddComponent<OnDisableComponents>();
    Frames(1);
    img.fillAmount = 0.3f;
    // The refill has to run while the bar is hidden, as the bar is not switched on again. The fill
    // is still 0.3 at 0.9 s and is 1 at 1.1 s.
    bar.SetActive(false);
    Advance(0.9);
    EXPECT_EQ(img.fillAmount, 0.3f);
    Advance(0.2);
    EXPECT_EQ(img.fillAmount, 1.0f);
}

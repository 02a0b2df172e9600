// The living props as the "Game Play" scene wires them: the runner's reach, the recycle's row
// shuffle and rainbows, and stairways that leave caves.
#include <set>
#include <vector>

#include <algorithm>

#include "content/models/ItemModels.h"
#include "content/models/SceneryModels.h"
#include "game/track/DriftHome.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Widgets.h"
#include "game/core/PlayerPowerManager.h"
#include "game/track/ActionOnCollision.h"
#include "game/track/SimpleTranslation.h"
#include "game/ui/GamePlayGUI.h"
#include "engine/object/Prefab.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/ActiveRandomLine.h"
#include "game/track/PlatformManager.h"
#include "game/track/growing_objects.h"
#include "game/track/rainbow.h"
#include "tests/game/GameFixture.h"

using eng::GameObject;
using eng::Ref;

namespace {
// Leaves loading the scene to each test: most call LoadRun() first, while the cave test builds its
// own small world from bare objects.
class LivingTrackTest : public GameTest {
protected:
    // Tries "Path # 0", "Path # 1" and so on, up to minNoOfPlatform, and returns the first
    // platform that passes the check, or null when none does. The check is a plain function
    // pointer, so a lambda given here cannot capture anything.
    static GameObject* PlatformWith(bool (*has)(GameObject&)) {
        for (int i = 0; i < PlatformManager::instance->minNoOfPlatform; ++i)
            if (GameObject* p = GameObject::Find("Path # " + std::to_string(i)); p && has(*p)) return p;
        return nullptr;
    }
    // The true also collects switched-off children. Rainbows are off until their platform is first
    // recycled, so without it the search for a meadow would find none.
    static std::vector<rainbow*> RainbowsOn(GameObject& p) {
        std::vector<rainbow*> out;
        p.GetComponentsInChildren(out, true);
        return out;
    }
};
} // namespace

TEST_F(LivingTrackTest, RecycleShufflesTheTrainRowsAndRaisesTheRainbows) {
    LoadRun();
    GameObject* farm = PlatformWith([](GameObject& p) { return p.GetComponent<ActiveRandomLine>() != nullptr; });
    GameObject* meadow = PlatformWith([](GameObject& p) { return !RainbowsOn(p).empty(); });
    ASSERT_NE(farm, nullptr);
    ASSERT_NE(meadow, nullptr);
    // A reference to the component's own list, so the loop after the recycle reads the rows as
    // they are then.
    const auto& rows = farm->GetComponent<ActiveRandomLine>()->trainsPath;
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows) EXPECT_TRUE(r->activeSelf()) << "a platform keeps its rows until its first recycle";
    for (rainbow* r : RainbowsOn(*meadow)) EXPECT_FALSE(r->gameObject().activeSelf());

    // Recycling is asked for directly, which spares the test a run long enough to bring the
    // platform round.
    PlatformManager::instance->RePosition(*farm);
    int on = 0;
    // Each switched-on row adds 1, so a sum of 2 means exactly one of the three was put away,
    // whichever it was.
    for (const auto& r : rows) on += r->activeSelf();
    EXPECT_EQ(on, 2);
    PlatformManager::instance->RePosition(*meadow);
    for (rainbow* r : RainbowsOn(*meadow)) EXPECT_TRUE(r->gameObject().activeSelf());
    eng::Log::Clear();
}

TEST_F(LivingTrackTest, FlowersBesideThePathAreUpBeforeTheRunnerReachesThem) {
    LoadRun();
    Tap();
    std::set<const growing_objects*> seen;
    // 56 steps of 0.25 s make a run of 14 s.
    for (int quarter = 0; quarter < 56; ++quarter) {
        Advance(0.25);
        const float runnerZ = PlayerScript::instance->transform().position().z;
        for (growing_objects* g : GameObject::FindObjectsOfType<growing_objects>()) {
            // Looks from 20 units behind the runner to 5 ahead: with the runner at 100, flowers
            // from 80 to 105 are judged.
            const float z = g->transform().position().z;
            // Those the reach already stood beyond when the run began wait for their next lap.
            if (z < 60.0f || z < runnerZ - 20.0f || z > runnerZ + 5.0f) continue;
            // Compared exactly, so a flower still growing fails even when it is nearly full size.
            EXPECT_EQ(g->transform().localScale(), g->initialScale) << g->gameObject().name << " at z " << z;
            seen.insert(g);
        }
    }
    // Guards against passing with nothing checked. The set counts a flower once, however many
    // steps it stays in the window.
    EXPECT_GE(seen.size(), 2u);
    eng::Log::Clear();
}

TEST_F(LivingTrackTest, StairwayInACaveIsGoneForGoodAndOneBesideItStays) {
    GameObject::Create("GameManager").AddComponent<GameManager>().SetEnabled(false); // the world's curve
    GameObject& cave = GameObject::Create("Inside");
    cave.tag = "InCave";
    auto& volume = cave.AddComponent<eng::BoxCollider>();
    volume.isTrigger = true;
    // With the centre at height 13 the volume spans x -15 to 15, y 0 to 26 and z -5 to 5. The
    // first stairway's origin, at z -4, lies inside; the second's, at z 20, is 15 past the edge.
    volume.size = {30, 26, 10};
    volume.center = {0, 13, 0};
    GameObject& pool = GameObject::Create("stairsNormal");
    const Ref<GameObject> inside = &eng::Instantiate(StairsNormalTemplate(), {8, 0, -4}, eng::Quat(1, 0, 0, 0), &pool.transform());
    const Ref<GameObject> beyond = &eng::Instantiate(StairsNormalTemplate(), {8, 0, 20}, eng::Quat(1, 0, 0, 0), &pool.transform());
    GameObject& elsewhere = GameObject::Create("Meadow");
    // A trigger too, but without the "InCave" tag, centred 5 units further along z than the
    // stairway that must survive.
    elsewhere.AddComponent<eng::BoxCollider>().isTrigger = true;
    elsewhere.transform().SetLocalPosition({8, 15, 25});
    Frames(3);
    EXPECT_FALSE(inside.IsAlive());
    EXPECT_TRUE(beyond.IsAlive());
}

TEST_F(LivingTrackTest, CloudsSailOnTheWindWhileInViewAndAreBackWhenTheirPlatformComesRound) {
    LoadRun();
    GameObject* platform = GameObject::Find("Path # 0");
    ASSERT_NE(platform, nullptr);
    std::vector<DriftHome*> clouds;
    platform->GetComponentsInChildren(clouds, true);
    ASSERT_EQ(clouds.size(), 2u) << "one cloud on each side of the horizon";
    const eng::Vec3 home = clouds[0]->transform().localPosition();
    const float speed = clouds[0]->GetComponent<SimpleTranslation>()->speed;
    Advance(2.0);
    const eng::Vec3 moved = clouds[0]->transform().localPosition() - home;
    EXPECT_NEAR(moved.x, 2.0f * speed, 0.05f * speed);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_EQ(moved.z, 0.0f);
    PlatformManager::instance->RePosition(*platform);
    for (const DriftHome* c : clouds) EXPECT_EQ(c->transform().localPosition(), c->home);
    eng::Log::Clear();
}

TEST_F(LivingTrackTest, AMagnetsReachBlowsUpTheSeedPuffsItSweepsAndTheyAreSmallAgainLater) {
    // Stored before the scene loads, and longer than the 8.6 s at most that pass before the peak
    // is judged.
    eng::Prefs::SetFloat("MagnetTime", 30.0f);
    LoadRun();
    std::vector<ActionOnCollision*> puffs = GameObject::FindObjectsOfType<ActionOnCollision>();
    ASSERT_GE(puffs.size(), 4u);
    for (const ActionOnCollision* p : puffs) {
        EXPECT_LT(p->transform().position().x, -GameManager::instance->LaneX(2) - 8.0f) << "beside the left lane";
        EXPECT_EQ(p->transform().localScale(), eng::Vec3(0.2f));
    }
    Tap();
    PlayerPowerManager::instance->EnableMagnet();
    // Past the first puff of the meadow: it swelled when the reach met it.
    const ActionOnCollision* first = puffs[0];
    // Picks the lowest z, since the order of the found puffs is not relied on.
    for (const ActionOnCollision* p : puffs)
        if (p->transform().position().z < first->transform().position().z) first = p;
    // The puff shrinks again after swelling, so its largest size is tracked frame by frame; one
    // reading at the end could miss it.
    float biggest = 0.0f;
    // Ends once the runner is 5 units past the puff, or after 480 frames, so a runner that never
    // gets there cannot hang the test.
    for (int i = 0; i < 60 * 8 && PlayerScript::instance->transform().position().z < first->transform().position().z + 5.0f; ++i) {
        Frames(1);
        biggest = std::max(biggest, first->transform().localScale().x);
    }
    Advance(0.6);
    biggest = std::max(biggest, first->transform().localScale().x);
    EXPECT_GT(biggest, 4.0f) << "the reach never blew the puff up";
    Advance(5.5);
    EXPECT_NEAR(first->transform().localScale().x, 0.2f, 0.01f);
    EXPECT_TRUE(first->gameObject().activeSelf());
    eng::Log::Clear();
}

TEST_F(LivingTrackTest, APowerBarPutAwayIsFullAgainASecondLater) {
    LoadRun();
    Tap(); // the run's HUD is up
    GamePlayGUI& gui = *GamePlayGUI::instance;
    struct Bar {
        eng::Image* fill;
        GameObject* box;
        PowerBar which;
    };
    for (const Bar& b : {Bar{gui.FillBarMagnet.Get(), gui.powerUpMagnet.Get(), PowerBar::Magnet},
                         Bar{gui.FillBarButterfly.Get(), gui.powerUpButterfly.Get(), PowerBar::Flight},
                         Bar{gui.FillBar2X.Get(), gui.powerUp2X.Get(), PowerBar::DoubleCoins}}) {
        ASSERT_NE(b.fill, nullptr);
        ASSERT_NE(b.box, nullptr);
        Run().bar(b.which) = {0.5f, true};
        Frames(1); // shown and draining
        ASSERT_TRUE(b.box->activeInHierarchy());
        Run().bar(b.which) = {0.0f, false};
        Frames(1); // run out: put away
        EXPECT_FALSE(b.box->activeSelf());
        Advance(0.9);
        EXPECT_EQ(b.fill->fillAmount, 0.0f);
        Advance(0.2);
        EXPECT_EQ(b.fill->fillAmount, 1.0f);
    }
    eng::Log::Clear();
}

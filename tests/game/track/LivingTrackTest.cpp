// The living props as the "Game Play" scene wires them: the runner's reach, the recycle's row
// shuffle and rainbows, and stairways that leave caves.
#include <set>
#include <vector>

#include "content/models/ItemModels.h"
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
class LivingTrackTest : public GameTest {
protected:
    static GameObject* PlatformWith(bool (*has)(GameObject&)) {
        for (int i = 0; i < PlatformManager::instance->minNoOfPlatform; ++i)
            if (GameObject* p = GameObject::Find("Path # " + std::to_string(i)); p && has(*p)) return p;
        return nullptr;
    }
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
    const auto& rows = farm->GetComponent<ActiveRandomLine>()->trainsPath;
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows) EXPECT_TRUE(r->activeSelf()) << "a platform keeps its rows until its first recycle";
    for (rainbow* r : RainbowsOn(*meadow)) EXPECT_FALSE(r->gameObject().activeSelf());

    PlatformManager::instance->RePosition(*farm);
    int on = 0;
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
    for (int quarter = 0; quarter < 56; ++quarter) {
        Advance(0.25);
        const float runnerZ = PlayerScript::instance->transform().position().z;
        for (growing_objects* g : GameObject::FindObjectsOfType<growing_objects>()) {
            const float z = g->transform().position().z;
            // Those the reach already stood beyond when the run began wait for their next lap.
            if (z < 60.0f || z < runnerZ - 20.0f || z > runnerZ + 5.0f) continue;
            EXPECT_EQ(g->transform().localScale, g->initialScale) << g->gameObject().name << " at z " << z;
            seen.insert(g);
        }
    }
    EXPECT_GE(seen.size(), 2u);
    eng::Log::Clear();
}

TEST_F(LivingTrackTest, StairwayInACaveIsGoneForGoodAndOneBesideItStays) {
    GameObject::Create("GameManager").AddComponent<GameManager>().SetEnabled(false); // the world's curve
    GameObject& cave = GameObject::Create("Inside");
    cave.tag = "InCave";
    auto& volume = cave.AddComponent<eng::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {30, 26, 10};
    volume.center = {0, 13, 0};
    GameObject& pool = GameObject::Create("stairsNormal");
    const Ref<GameObject> inside = &eng::Instantiate(StairsNormalTemplate(), {8, 0, -4}, eng::Quat(1, 0, 0, 0), &pool.transform());
    const Ref<GameObject> beyond = &eng::Instantiate(StairsNormalTemplate(), {8, 0, 20}, eng::Quat(1, 0, 0, 0), &pool.transform());
    GameObject& elsewhere = GameObject::Create("Meadow");
    elsewhere.AddComponent<eng::BoxCollider>().isTrigger = true;
    elsewhere.transform().localPosition = {8, 15, 25};
    Frames(3);
    EXPECT_FALSE(inside.IsAlive());
    EXPECT_TRUE(beyond.IsAlive());
}

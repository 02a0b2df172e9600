// A roster must hold exactly what a walk of every object would find switched on, in the walk's
// order: the renderers draw from it, and the pictures depend on that order.
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "tests/AllocationCounter.h"
#include "tests/EngineFixture.h"

using namespace eng;

namespace {

// What the renderers read before rosters: every live object, each component of type T on an
// active object that is enabled.
template <class T> std::vector<const Behaviour*> Walked() {
    std::vector<const Behaviour*> out;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (const auto& c : g.components())
            if (dynamic_cast<const T*>(c.get()) && c->IsAlive() && c->enabled()) out.push_back(c.get());
    });
    return out;
}

std::vector<const Behaviour*> Listed(const Roster& r) {
    std::vector<const Behaviour*> out;
    for (size_t i = 0; i < r.size(); ++i) out.push_back(&r[i]);
    return out;
}

std::vector<std::string> Names(const Roster& r) {
    std::vector<std::string> out;
    for (size_t i = 0; i < r.size(); ++i) out.push_back(r[i].gameObject().name);
    return out;
}

// Another component between the listed ones, so a component's place on its object matters.
struct Plain : Behaviour {};

class RosterTest : public EngineTest {};

} // namespace

TEST_F(RosterTest, KeepsSceneOrderThroughSwitchesMovesBuildsAndLoads) {
    using V = std::vector<std::string>;
    GameObject* keeper = nullptr;
    SceneManager::Register("A", [&](Scene&) {
        GameObject& a = GameObject::Create("a");
        GameObject& b = GameObject::Create("b");
        GameObject& c = GameObject::Create("c");
        // Added out of creation order: c's renderer first, a's last.
        c.AddComponent<MeshRenderer>();
        b.AddComponent<MeshRenderer>();
        b.AddComponent<Plain>();
        b.AddComponent<MeshRenderer>();
        a.AddComponent<MeshRenderer>();
        keeper = &GameObject::Create("keeper");
        keeper->AddComponent<MeshRenderer>();
    });
    SceneManager::Register("B", [](Scene&) { GameObject::Create("fresh").AddComponent<MeshRenderer>(); });
    SceneManager::LoadSceneNow("A");
    const Roster& r = MeshRenderer::Enabled();
    EXPECT_EQ(Names(r), (V{"a", "b", "b", "c", "keeper"}));
    EXPECT_EQ(Listed(r), Walked<MeshRenderer>());

    GameObject* b = GameObject::Find("b");
    b->SetActive(false);
    EXPECT_EQ(Names(r), (V{"a", "c", "keeper"}));
    b->SetActive(true);
    EXPECT_EQ(Listed(r), Walked<MeshRenderer>());
    b->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(Names(r), (V{"a", "b", "c", "keeper"}));
    EXPECT_EQ(Listed(r), Walked<MeshRenderer>());

    // The survivor of loads comes after the active scene's objects, also those made later.
    GameObject::DontDestroyOnLoad(*GameObject::Find("a"));
    GameObject::Create("late").AddComponent<MeshRenderer>();
    EXPECT_EQ(Names(r), (V{"b", "c", "keeper", "late", "a"}));
    EXPECT_EQ(Listed(r), Walked<MeshRenderer>());

    // Switched inside a build, whose hooks wait: the roster does not.
    World::BeginBuild();
    GameObject::Find("c")->SetActive(false);
    GameObject& built = GameObject::Create("built");
    built.AddComponent<MeshRenderer>();
    EXPECT_EQ(Listed(r), Walked<MeshRenderer>());
    World::EndBuild();

    // Put under an object of the active scene, the survivor moves back to that scene's end.
    GameObject::Find("a")->transform().SetParent(&keeper->transform(), false);
    EXPECT_EQ(Names(r), (V{"b", "keeper", "late", "built", "a"}));
    EXPECT_EQ(Listed(r), Walked<MeshRenderer>());

    GameObject::Destroy(keeper);
    EXPECT_EQ(Names(r), (V{"b", "late", "built"}));
    Frames(1);
    GameObject::DontDestroyOnLoad(*GameObject::Find("late"));
    SceneManager::LoadSceneNow("B");
    EXPECT_EQ(Names(r), (V{"fresh", "late"}));
    EXPECT_EQ(Listed(r), Walked<MeshRenderer>());
}

TEST_F(RosterTest, MatchesTheWalkAfterEveryStepOfARandomSession) {
    // Each kind keeps its own roster; a seeded session of creations, switches, reparentings,
    // survivors and destructions must leave each equal to the walk after every step.
    SceneManager::Register("S", [](Scene&) {});
    SceneManager::LoadSceneNow("S");
    std::mt19937 rng(17);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Ref<GameObject>> objects;
    const auto anyLive = [&]() -> GameObject* {
        for (int tries = 0; tries < 8 && !objects.empty(); ++tries)
            if (GameObject* g = objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))].Get()) return g;
        return nullptr;
    };
    bool building = false;
    for (int step = 0; step < 3000; ++step) {
        GameObject* g = anyLive();
        switch (pick(11)) {
        case 0:
        case 1: {
            GameObject& made = GameObject::Create(fmt::format("o{}", step), g && pick(2) ? &g->transform() : nullptr);
            objects.emplace_back(&made);
            break;
        }
        case 2:
            if (g) g->AddComponent<MeshRenderer>();
            break;
        case 3:
            if (g) pick(2) ? static_cast<void>(g->AddComponent<BlobShadow>()) : static_cast<void>(g->AddComponent<Canvas>());
            break;
        case 4:
            if (g) g->AddComponent<Plain>();
            break;
        case 5:
        case 6:
            if (g) g->SetActive(!g->activeSelf());
            break;
        case 7:
            if (g && !g->components().empty()) {
                Behaviour& c = *g->components()[static_cast<size_t>(pick(static_cast<int>(g->components().size())))];
                c.SetEnabled(!c.enabled());
            }
            break;
        case 8:
            if (GameObject* p = anyLive(); g && p && p != g)
                g->transform().SetParent(pick(4) ? &p->transform() : nullptr, false);
            break;
        case 9:
            if (g) pick(3) ? GameObject::DontDestroyOnLoad(*g) : GameObject::Destroy(g);
            break;
        case 10:
            // A build stays open over a few steps: its switches defer their hooks, not the rosters.
            if (building) World::EndBuild();
            else if (pick(2)) World::BeginBuild();
            else Frames(1);
            building = World::Building();
            break;
        }
        ASSERT_EQ(Listed(MeshRenderer::Enabled()), Walked<MeshRenderer>()) << "after step " << step;
        ASSERT_EQ(Listed(BlobShadow::Enabled()), Walked<BlobShadow>()) << "after step " << step;
        ASSERT_EQ(Listed(Canvas::Enabled()), Walked<Canvas>()) << "after step " << step;
    }
    if (building) World::EndBuild();
    EXPECT_GT(MeshRenderer::Enabled().size(), 10u);
}

TEST_F(RosterTest, PoolChurnThatNobodyReadsStaysInBoundsAndInOrder) {
    // A headless run switches pooled members off and on every frame and never reads a roster:
    // what they leave behind must not pile up (a warm churn allocates nothing), and the first read
    // afterwards must still find the walk's order.
    if (!AllocationsCounted()) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    SceneManager::Register("S", [](Scene&) {
        for (int i = 0; i < 300; ++i) GameObject::Create(fmt::format("m{}", i)).AddComponent<MeshRenderer>();
    });
    SceneManager::LoadSceneNow("S");
    std::vector<GameObject*> pool;
    SceneManager::ForEachObject([&](GameObject& g) { pool.push_back(&g); });
    const auto churn = [&](int rounds) {
        for (int r = 0; r < rounds; ++r)
            for (size_t i = 0; i < pool.size(); ++i) {
                GameObject& g = *pool[(i * 7 + static_cast<size_t>(r)) % pool.size()];
                g.SetActive(false);
                g.SetActive(true);
            }
    };
    churn(5);
    const uint64_t before = AllocationCount();
    churn(200);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(Listed(MeshRenderer::Enabled()), Walked<MeshRenderer>());
}

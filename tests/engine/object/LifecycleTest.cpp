/*
 * Checks the order in which the engine runs component hooks and how objects, references, scenes
 * and input behave around them. Most tests attach Probe components that append a line per hook to
 * the shared g_events, advance a few frames and compare the list with the expected order.
 * Destruction takes two steps, disabling at once and freeing at the end of the frame, and much of
 * the reference and scene testing depends on that gap. Errors thrown by a component become log
 * lines, which a test has to announce with ExpectError.
 */
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Prefab.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/input/Input.h"
#include "tests/EngineFixture.h"

using namespace eng;

namespace {
// One list for all probes, because the tests compare the order across objects and not just within
// one.
std::vector<std::string> g_events;

// Overrides each hook the order tests look at, so a missing entry means the engine did not call
// that hook.
struct Probe : Behaviour {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
    void Start() override { g_events.push_back(id + ".Start"); }
    void Update() override { g_events.push_back(id + ".Update"); }
    void LateUpdate() override { g_events.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
};

// Creates an object from inside the Start pass, while the engine is still working through the
// components waiting to start.
struct Spawner : Behaviour {
    void Start() override {
        g_events.push_back("spawner.Start");
        GameObject::Create("child").AddComponent<Probe>("spawned");
    }
};

struct Thrower : Behaviour {
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

// Dereferences its target without testing it first, so a destroyed target makes Update throw
// MissingReference.
struct RefUser : Behaviour {
    Ref<GameObject> target;
    void Update() override { target->name = "touched"; }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global and would otherwise carry the events of the previous test into this
        // one.
        g_events.clear();
    }
};
} // namespace

TEST_F(LifecycleTest, SceneBuildAwakesEverythingBeforeAnyStartAndStartsInCreationOrder) {
    SceneManager::Register("A", [](Scene&) {
        GameObject::Create("one").AddComponent<Probe>("a");
        GameObject::Create("two").AddComponent<Probe>("b");
        // Logged as the last act of the build function. As it comes first in the expected list, no
        // Awake may run while the scene is still being built.
        g_events.push_back("built");
    });
    SceneManager::LoadSceneNow("A");
    Frames(1);
    const std::vector<std::string> expected = {"built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                               "a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(LifecycleTest, ObjectsMadeByAStartStepStartInTheSamePass) {
    GameObject::Create("s").AddComponent<Spawner>();
    Frames(1);
    // The spawned component gets its Start and its first Update in the frame that created it, not
    // one frame late.
    const std::vector<std::string> expected = {"spawner.Start", "spawned.Awake", "spawned.OnEnable", "spawned.Start",
                                               "spawned.Update", "spawned.LateUpdate"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstSwitchedOn) {
    GameObject& g = GameObject::Create("g");
    g.SetActive(false);
    g.AddComponent<Probe>("p");
    Frames(2);
    // Two whole frames leave no trace: in an inactive object not even Awake is called.
    EXPECT_TRUE(g_events.empty());
    g.SetActive(true);
    Frames(1);
    EXPECT_EQ(g_events.front(), "p.Awake");
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "p.Start"), g_events.end());
}

TEST_F(LifecycleTest, ParentSwitchOffDisablesChildrenAndTheirEffectiveFlag) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<Probe>("c");
    Frames(1);
    g_events.clear();
    parent.SetActive(false);
    // The child's own flag is untouched; only the effective one, which takes in the parents, goes
    // off. Switching the parent on again can therefore restore the child as it was.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    Frames(1);
    // The frame after the switch adds nothing, so a disabled child gets neither Update nor a
    // second OnDisable.
    EXPECT_EQ(g_events, std::vector<std::string>{"c.OnDisable"});
}

TEST_F(LifecycleTest, DestroyDisablesAtOnceKillsRefsAndFreesAtFrameEnd) {
    GameObject& g = GameObject::Create("doomed");
    GameObject& kid = GameObject::Create("kid", &g.transform());
    // The probe sits on the child, so its events show that destroying the parent reaches down the
    // tree.
    kid.AddComponent<Probe>("k");
    Ref<GameObject> ref(&g), kidRef(&kid);
    Frames(1);
    g_events.clear();
    const size_t before = SceneManager::LiveObjectCount();
    GameObject::Destroy(&g);
    // Checked before any frame runs: OnDisable happens inside Destroy itself, and both references
    // already read as empty although the memory is freed later.
    EXPECT_EQ(g_events, std::vector<std::string>{"k.OnDisable"});
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef);
    // Parent and child both leave the count at once.
    EXPECT_EQ(SceneManager::LiveObjectCount(), before - 2);
    Frames(1);
    EXPECT_EQ(g_events.back(), "k.OnDestroy");
}

TEST_F(LifecycleTest, DeadRefThrowsMissingReferenceWhichTheEngineCatchesAndLogs) {
    GameObject& victim = GameObject::Create("victim");
    auto& user = GameObject::Create("user").AddComponent<RefUser>();
    user.target = &victim;
    GameObject::Destroy(&victim);
    EXPECT_THROW((void)user.target->name, MissingReference);
    // Announced before the frames that cause it; the teardown check would otherwise report the
    // line as unexpected.
    ExpectError("RefUser.Update: The object of type 'eng::GameObject' has been destroyed");
    Frames(2); // the Update that dereferences it must not stop the frame loop
}

TEST_F(LifecycleTest, ExceptionInOneComponentDoesNotStopOthers) {
    GameObject::Create("t").AddComponent<Thrower>();
    GameObject::Create("p").AddComponent<Probe>("p");
    ExpectError("Thrower.Update: boom");
    Frames(3);
    // The probe was created after the thrower and so updates behind it in each frame. Three
    // updates show that the exception cut short neither the pass nor the later frames.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p.Update"), 3);
}

TEST_F(LifecycleTest, SlotReuseNeverRevivesAnOldRef) {
    Ref<GameObject> old(&GameObject::Create("old"));
    GameObject::Destroy(old);
    Frames(1);
    // Several new objects, so that the freed slot is likely to be taken again while the old
    // reference still names it.
    for (int i = 0; i < 10; ++i) GameObject::Create("new");
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(LifecycleTest, RefIdentityOutlivesItsObjectAndIsNeverReused) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    Ref<GameObject> a1(&a), a2(&a), b1(&b);
    Ref<Probe> probe(&a.AddComponent<Probe>("p"));
    // Copied while the object is alive, to compare with what the reference still reports after the
    // object is freed.
    const ObjectId aId = a.Id();
    GameObject::Destroy(&a);
    GameObject::Destroy(&b);
    Frames(1); // freed: their slots go to the next objects made

    EXPECT_FALSE(a1);
    EXPECT_TRUE(a1.IsSet());
    EXPECT_EQ(a1.Id(), aId);
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, b1); // both gone, yet two objects
    EXPECT_NE(a1, Ref<GameObject>());
    const Ref<Behaviour> asBase = probe; // converting a gone Ref keeps whom it named
    EXPECT_EQ(asBase.Id(), probe.Id());

    bool slotReused = false;
    for (int i = 0; i < 10; ++i) {
        const Ref<GameObject> fresh(&GameObject::Create("new"));
        EXPECT_NE(fresh, a1);
        EXPECT_NE(fresh, b1);
        // Notes whether a new object really landed in the old slot. Without that, the inequality
        // checks above would pass without having tested reuse at all.
        slotReused |= fresh.Id().slot == aId.slot;
    }
    EXPECT_TRUE(slotReused);
}

TEST_F(LifecycleTest, PrefabAwakesAfterItsBuildFunctionWiredTheFields) {
    struct Wired : Behaviour {
        int value = 0;
        // The starting value -1 tells an Awake that never ran from one that ran too early, which
        // would store 0.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    // The value is assigned after AddComponent has returned, so Awake can see 7 only if it is held
    // back until the build function ends.
    Prefab p{"thing", true, [](GameObject& root) { root.AddComponent<Wired>().value = 7; }};
    GameObject& g = Instantiate(p, {1, 2, 3});
    EXPECT_EQ(g.GetComponent<Wired>()->seenInAwake, 7);
    EXPECT_EQ(g.transform().position(), Vec3(1, 2, 3));
    // With false as its second field the prefab comes out switched off, so its component stays
    // without an Awake.
    Prefab off{"off", false, [](GameObject& root) { root.AddComponent<Wired>(); }};
    GameObject& o = Instantiate(off);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FALSE(o.GetComponent<Wired>()->awoken());
}

TEST_F(LifecycleTest, SceneLoadByNameAndPositionKeepsSurvivors) {
    SceneManager::Register("First", [](Scene&) {
        GameObject::Create("temp");
        GameObject& keep = GameObject::Create("keeper");
        GameObject::DontDestroyOnLoad(keep);
    });
    SceneManager::Register("Second", [](Scene&) { GameObject::Create("second-only"); });
    // Scenes can also be loaded by position, counted from 0 in the order of registration.
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    Ref<GameObject> keeper(GameObject::Find("keeper"));
    // Both references are taken before the switch: afterwards one must still be alive and the
    // other must read as gone, which a new search by name would not prove.
    Ref<GameObject> temp(GameObject::Find("temp"));
    ASSERT_TRUE(SceneManager::LoadScene("Second")); // deferred to the end of the frame
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(temp);
    EXPECT_NE(GameObject::Find("second-only"), nullptr);
    ExpectError("Scene \"Nowhere\" is not in the build list");
    // An unknown name is refused with a return value and a log line; it does not throw.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsSceneAcrossLoads) {
    // Parenting across scenes hands the child to its parent's scene: a scene object put under a
    // survivor survives with it, and a survivor put under a scene object dies with that scene.
    SceneManager::Register("First", [](Scene&) {
        GameObject& keep = GameObject::Create("keeper");
        GameObject::DontDestroyOnLoad(keep);
        GameObject& carried = GameObject::Create("carried");
        GameObject::Create("carried-child", &carried.transform());
        // Only the parent of the pair is moved, so its child has to change scene along with it.
        carried.transform().SetParent(&keep.transform());
        GameObject& host = GameObject::Create("host");
        GameObject& lodger = GameObject::Create("lodger");
        GameObject::DontDestroyOnLoad(lodger);
        // The reverse case: the object was marked to survive, but its new parent was not, and the
        // parent decides.
        lodger.transform().SetParent(&host.transform());
    });
    SceneManager::Register("Second", [](Scene&) {});
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    Ref<GameObject> keeper(GameObject::Find("keeper"));
    Ref<GameObject> carried(GameObject::Find("carried"));
    Ref<GameObject> lodger(GameObject::Find("lodger"));
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    ASSERT_TRUE(keeper);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->scene(), keeper->scene());
    ASSERT_EQ(carried->transform().children().size(), 1u);
    EXPECT_EQ(carried->transform().children()[0]->gameObject().name, "carried-child");
    EXPECT_FALSE(lodger);
    // Walking the survivor's tree after the load touches only live memory (the sanitizer build
    // reported a use after free here before).
    size_t names = 0;
    for (Transform* c : keeper->transform().children()) names += c->gameObject().name.size();
    // Only direct children are visited, so the sum is the length of one name; the lodger or a
    // stale entry would add to it.
    EXPECT_EQ(names, std::string("carried").size());
}

TEST_F(LifecycleTest, WorldTransformsFollowParents) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 5});
    const Vec3 p = child.transform().position();
    // The parent's turn of 90 degrees maps the child's local z onto world x, so x is 10 + 5 = 15
    // and z is 0.
    EXPECT_NEAR(p.x, 15.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // A world position, which has to be converted through the parent's turn and offset into a
    // local one; reading it back tests both directions.
    child.transform().SetPosition({0, 1, 0});
    EXPECT_NEAR(child.transform().position().y, 1.0f, 1e-4f);
    EXPECT_EQ(parent.transform().Find("child"), &child.transform());
}

TEST_F(LifecycleTest, ComponentsWithoutFrameHooksLeaveTheTickLists) {
    struct Idle : Behaviour {};
    for (int i = 0; i < 100; ++i) GameObject::Create("idle").AddComponent<Idle>();
    Frames(2);
    // Components that override no frame hook cost nothing per frame once they have been tried: all
    // hundred are off the lists after two frames.
    EXPECT_EQ(World::TickListSize(), 0u);
}

TEST_F(LifecycleTest, AnUpdateThatCallsTheBaseVersionRunsOnceAndLeaves) {
    struct CallsBase : Behaviour {
        int updates = 0;
        void Update() override {
            ++updates;
            // Reaching the base Update is what tells the engine that a component has none of its
            // own. An override that calls it is therefore dropped after one run, so overrides that
            // want to keep ticking must not call it.
            Behaviour::Update();
        }
    };
    auto& c = GameObject::Create("c").AddComponent<CallsBase>();
    Frames(3);
    EXPECT_EQ(c.updates, 1);
}

// The lifecycle flags are the engine's: game code reads awoken() and cannot set any of them.
template <class B>
concept LifecycleFlagsReachable = requires(B& b) { b.ticks_; } || requires(B& b) { b.awoken_; } ||
                                  requires(B& b) { b.started_; } || requires(B& b) { b.queuedForStart_; };
// Inside the concept an inaccessible member makes the test false instead of stopping the build, so
// the assertion holds while the flags are private and fails to compile as soon as one of the four
// becomes public.
static_assert(!LifecycleFlagsReachable<Behaviour>);

TEST_F(LifecycleTest, FocusChangesReachEveryAwokenComponentOnce) {
    struct Focus : Behaviour {
        std::vector<bool> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
    };
    auto& f = GameObject::Create("f").AddComponent<Focus>();
    // Focus counts as held at the start, so this first loss is already a change. No frame is run:
    // the call reaches the component directly.
    Engine::SetApplicationFocus(false);
    Engine::SetApplicationFocus(false); // no change, no second call
    Engine::SetApplicationFocus(true);
    EXPECT_EQ(f.seen, (std::vector<bool>{false, true}));
}

TEST_F(LifecycleTest, APressAndAReleaseQueuedTogetherAreSeenInTwoFrames) {
    Input::QueuePointerDown({10, 20});
    Input::QueuePointerUp({30, 40});
    Input::QueueKeyDown(Key::Left);
    // Takes the press and stops at the release, since both in one frame would hide the click from
    // code that polls. Later events stay queued to keep their order.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_FALSE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetKeyDown(Key::Left)); // queued after the release, so it waits behind it
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    // The pressed and released states last a single frame, so with nothing left in the queue the
    // release is gone again.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp());
}

TEST_F(LifecycleTest, ARestartedComponentStartsAgainAtTheNextPassBehindThoseWaitingAndTicksOnce) {
    auto& a = GameObject::Create("a").AddComponent<Probe>("a");
    Frames(1);
    g_events.clear();
    GameObject::Create("b").AddComponent<Probe>("b");
    a.RestartNextFrame();
    a.RestartNextFrame(); // already pending: one start
    Frames(1);
    // Start follows the order of waiting, b before a, but Update keeps the old order with a first.
    // The restarted component holds its place in the tick list and is not entered twice.
    const std::vector<std::string> expected = {"b.Awake", "b.OnEnable", "b.Start", "a.Start", "a.Update",
                                               "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_events, expected);

    // Switched off, it starts again only once it is switched on, as a new component would.
    g_events.clear();
    a.gameObject().SetActive(false);
    // Requested while switched off, so the request has to wait through the next frame, which shows
    // only b at work.
    a.RestartNextFrame();
    Frames(1);
    a.gameObject().SetActive(true);
    Frames(1);
    // Switching on brings OnEnable and the pending Start but no second Awake, which belongs to the
    // component's first activation only.
    const std::vector<std::string> later = {"a.OnDisable", "b.Update", "b.LateUpdate", "a.OnEnable", "a.Start",
                                            "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_events, later);
}

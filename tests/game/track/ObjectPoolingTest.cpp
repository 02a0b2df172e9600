/*
 * Checks a pool that copies a list of templates in turn and prefers to give back a member that is
 * free. A member's own active flag is the only sign of being free: callers switch it off to hand
 * it back, and place it and switch it on after taking it. The tests follow that cycle through
 * creation, reuse, members destroyed elsewhere, and a reserve built ahead of time. The order of
 * objectArrayList matters throughout, because scans run from its front.
 */
#include "game/track/ObjectPooling.h"

#include <deque>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "tests/EngineFixture.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec3;

namespace {
class ObjectPoolingTest : public EngineTest {
protected:
    // The pool holds bare pointers to its templates, so these live in the fixture. A deque is
    // needed because adding at its end leaves earlier elements where they are; a growing vector
    // would move them and leave the pools' pointers dangling.
    ObjectPooling& Pool(const std::vector<std::string>& names, bool active = true, Vec3 at = Vec3(0)) {
        GameObject& g = GameObject::Create("pool");
        g.transform().SetLocalPosition(at);
        auto& pool = g.AddComponent<ObjectPooling>();
        for (const auto& n : names) pool.objectToPool.push_back(&prefabs_.emplace_back(eng::Prefab{n, active, nullptr}));
        return pool;
    }
    static int DroppedLines() {
        int n = 0;
        // The whole text is compared, so rewording the warning in the pool means changing it here
        // as well.
        for (const auto& l : eng::Log::Entries())
            n += l.level == eng::LogLevel::Warning && l.text == "pool: a member destroyed elsewhere leaves the pool";
        return n;
    }
    std::deque<eng::Prefab> prefabs_;
};
} // namespace

TEST_F(ObjectPoolingTest, CopiesTemplatesInTurnWhileEveryMemberIsInUse) {
    struct Case {
        std::vector<std::string> templates;
        std::vector<std::string> made;
    };
    for (const Case& c : {Case{{"A", "B", "C"}, {"A", "B", "C", "A", "B"}}, Case{{"A", "B"}, {"A", "B", "A"}},
                          Case{{"A"}, {"A", "A", "A"}}}) {
        ObjectPooling& pool = Pool(c.templates);
        std::vector<std::string> made;
        std::vector<GameObject*> seen;
        for (size_t i = 0; i < c.made.size(); ++i) {
            // The copies are born active and nobody hands them back, so each call finds no free
            // member and has to make one. With three templates the fourth call wraps round to the
            // first, 3 % 3 = 0.
            GameObject& m = *pool.GetObject();
            made.push_back(m.name);
            seen.push_back(&m);
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(pool.objectArrayList.size(), c.made.size());
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(pool.objectArrayList[i].Get(), seen[i]);
    }
}

TEST_F(ObjectPoolingTest, NewMemberStandsAtTheWorldOriginUnderThePool) {
    // The pool stands away from the origin so that world and local placement differ: a member at
    // the world origin has the local position (-7, -2, -40).
    ObjectPooling& pool = Pool({"A"}, true, {7, 2, 40});
    GameObject& m = *pool.GetObject();
    EXPECT_EQ(m.transform().position(), Vec3(0));
    EXPECT_EQ(m.transform().parent(), &pool.transform());
    EXPECT_TRUE(m.activeSelf());
}

TEST_F(ObjectPoolingTest, MemberOfAnInactiveTemplateIsBornFreeAndComesBackNextCall) {
    ObjectPooling& pool = Pool({"A", "B"}, false);
    // An inactive copy already counts as free, so the second call returns it and template B is not
    // reached.
    GameObject& first = *pool.GetObject();
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(pool.GetObject().Get(), &first);
    EXPECT_EQ(pool.objectArrayList.size(), 1u);
}

TEST_F(ObjectPoolingTest, OnlyTheThreeExactNamesAreTurned) {
    struct Case {
        const char* name;
        float yaw;
    };
    // Names are compared whole and with case: a trailing space, a capital letter or a missing
    // suffix leaves the copy unturned.
    for (Case c : {Case{"flower_arch", 180}, Case{"snowman", 180}, Case{"red_flower [parent]", 90}, Case{"Flower_Arch", 0},
                   Case{"FLOWER_ARCH", 0}, Case{"flower_arch ", 0}, Case{"Snowman", 0}, Case{"red_flower", 0},
                   Case{"Red_flower [parent]", 0}}) {
        ObjectPooling& pool = Pool({c.name});
        const eng::Quat got = pool.GetObject()->transform().rotation();
        const eng::Quat want = eng::QuatFromEuler({0, c.yaw, 0});
        EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f) << c.name;
    }
}

TEST_F(ObjectPoolingTest, EarliestHandedBackMemberWinsAndComesBackAsLeft) {
    ObjectPooling& pool = Pool({"A", "B", "C"});
    std::vector<GameObject*> m;
    for (int i = 0; i < 4; ++i) m.push_back(pool.GetObject().Get());
    // The order of handing back plays no part. The scan goes through the list from the front, so
    // index 1 is found before index 3. It comes back still inactive and at its old position, which
    // leaves placing it and switching it on to the caller.
    m[3]->SetActive(false); // handed back first, but made last
    m[1]->transform().SetPosition({8, 0, 350});
    m[1]->SetActive(false);
    GameObject* got = pool.GetObject().Get();
    ASSERT_EQ(got, m[1]);
    EXPECT_FALSE(got->activeSelf());
    EXPECT_EQ(got->transform().position(), Vec3(8, 0, 350));
    EXPECT_EQ(pool.objectArrayList.size(), 4u);
}

TEST_F(ObjectPoolingTest, FreeMeansTheMembersOwnFlagNotItsHierarchy) {
    ObjectPooling& pool = Pool({"A"});
    GameObject* inUse = pool.GetObject().Get();
    pool.gameObject().SetActive(false); // every member is now off in the hierarchy, none handed back
    EXPECT_NE(pool.GetObject().Get(), inUse);
    EXPECT_EQ(pool.objectArrayList.size(), 2u);
}

TEST_F(ObjectPoolingTest, DestroyedMemberIsNeverReturnedAndLeavesThePoolWithOneLine) {
    ObjectPooling& pool = Pool({"A"});
    GameObject* gone = pool.GetObject().Get();
    GameObject* kept = pool.GetObject().Get();
    GameObject::Destroy(gone);
    kept->SetActive(false);

    // The scan meets the destroyed member first, drops it with one warning and goes on to the free
    // one, which is why the list shrinks from two to one within this call.
    EXPECT_EQ(pool.GetObject().Get(), kept);
    EXPECT_EQ(DroppedLines(), 1);
    EXPECT_EQ(pool.objectArrayList.size(), 1u);
    Frames(1); // the destroyed member's memory is released; later scans must not meet it again
    EXPECT_EQ(pool.GetObject().Get(), kept);

    kept->SetActive(true);
    GameObject* fresh = pool.GetObject().Get();
    EXPECT_NE(fresh, kept);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(DroppedLines(), 1);
    EXPECT_EQ(pool.objectArrayList.size(), 2u);
}

TEST_F(ObjectPoolingTest, PoolWithoutTemplatesFailsLoudly) {
    ObjectPooling& pool = Pool({});
    EXPECT_THROW(pool.GetObject(), std::runtime_error);
}

namespace {
// Counts its own wake-ups and start steps, and notes where its object stood when it woke.
class WakeProbe : public eng::Behaviour {
public:
    // The counters are static and so shared by the probes on all copies; a test has to reset them
    // before it builds anything.
    static inline int awoken = 0;
    static inline int started = 0;
    static inline Vec3 wokeAt{-1.0f};
    void Awake() override {
        ++awoken;
        wokeAt = transform().position();
    }
    void Start() override { ++started; }
};
} // namespace

TEST_F(ObjectPoolingTest, ReservedMembersWaitAsleepInTemplateOrderAndWakeWhereTheyAreFirstPlaced) {
    eng::Prefab a{"A", true, [](GameObject& root) { root.AddComponent<WakeProbe>(); }};
    eng::Prefab b{"flower_arch", true, [](GameObject& root) { root.AddComponent<WakeProbe>(); }};
    GameObject& g = GameObject::Create("pool");
    auto& pool = g.AddComponent<ObjectPooling>();
    pool.objectToPool = {&a, &b};
    WakeProbe::awoken = WakeProbe::started = 0;
    pool.Reserve(3);
    pool.Reserve(2); // never shrinks, never makes more than asked
    // A frame passes before the checks so that members which were merely waiting to wake would
    // show up in the counters, and so that the temporary holder is out of the child count.
    Frames(1);
    ASSERT_EQ(pool.objectArrayList.size(), 3u);
    const std::vector<std::string> names{pool.objectArrayList[0]->name, pool.objectArrayList[1]->name, pool.objectArrayList[2]->name};
    EXPECT_EQ(names, (std::vector<std::string>{"A", "flower_arch", "A"}));
    for (const auto& m : pool.objectArrayList) {
        EXPECT_FALSE(m->activeSelf());
        EXPECT_EQ(m->transform().parent(), &pool.transform());
    }
    EXPECT_EQ(g.transform().childCount(), 3u) << "the holder they were built under is gone";
    EXPECT_EQ(WakeProbe::awoken, 0);
    // The arch keeps the turn its template name gives it.
    EXPECT_EQ(pool.objectArrayList[1]->transform().localRotation(), eng::QuatFromEuler({0.0f, 180.0f, 0.0f}));

    // Taken as a caller takes a member: the earliest comes back, is placed, then switched on.
    GameObject& m = *pool.GetObject();
    EXPECT_EQ(&m, pool.objectArrayList[0].Get());
    m.transform().SetPosition({8, 0, 120});
    m.SetActive(true);
    Frames(1);
    EXPECT_EQ(WakeProbe::awoken, 1);
    EXPECT_EQ(WakeProbe::started, 1);
    EXPECT_EQ(WakeProbe::wokeAt, Vec3(8, 0, 120));
    // Past the reserve, members are made on demand, still in template order.
    for (int i = 0; i < 2; ++i) pool.GetObject()->SetActive(true);
    // Member 0 was switched on above and the loop took members 1 and 2, so the reserve is used up.
    // The new member has index 3, and 3 % 2 = 1 selects the second template.
    EXPECT_EQ(pool.GetObject()->name, "flower_arch");
    EXPECT_EQ(pool.objectArrayList.size(), 4u);
}

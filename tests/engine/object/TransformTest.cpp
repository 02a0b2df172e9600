#include "engine/object/GameObject.h"
#include "tests/EngineFixture.h"

using namespace eng;

namespace {
class TransformTest : public EngineTest {};
} // namespace

// A watch holds until the world pose may have moved: any write to the transform or above it, or a
// new parent, moves the stamp on; writes beside it or below it do not, nor do later writes until
// someone watches again.
TEST_F(TransformTest, AWatchedStampMovesOnWithAnyChangeThatCanMoveTheWorldPoseAndNoOther) {
    struct Tree {
        Transform *top, *mid, *leaf, *below, *beside, *elsewhere;
    };
    struct Row {
        const char* label;
        void (*change)(Tree&);
        bool moves;
    };
    const Row rows[] = {
        {"own position", [](Tree& t) { t.leaf->SetLocalPosition({1, 2, 3}); }, true},
        {"own rotation", [](Tree& t) { t.leaf->SetLocalEulerAngles({0, 90, 0}); }, true},
        {"own scale", [](Tree& t) { t.leaf->SetLocalScale({2, 2, 2}); }, true},
        {"own world position", [](Tree& t) { t.leaf->SetPosition({9, 9, 9}); }, true},
        {"two links up moved", [](Tree& t) { t.top->SetLocalPosition({0, 0, 50}); }, true},
        {"parent turned in the world", [](Tree& t) { t.mid->SetRotation(QuatFromEuler({0, 0, 45})); }, true},
        {"new parent", [](Tree& t) { t.leaf->SetParent(t.elsewhere, true); }, true},
        {"parent put under another", [](Tree& t) { t.mid->SetParent(t.elsewhere, false); }, true},
        {"a child of its own moved", [](Tree& t) { t.below->SetLocalPosition({5, 0, 0}); }, false},
        {"a sibling moved", [](Tree& t) { t.beside->SetLocalPosition({5, 0, 0}); }, false},
        {"an unrelated object moved", [](Tree& t) { t.elsewhere->SetLocalPosition({5, 0, 0}); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Engine::ResetForTests();
        Tree t{};
        t.top = &GameObject::Create("top").transform();
        t.mid = &GameObject::Create("mid", t.top).transform();
        t.leaf = &GameObject::Create("leaf", t.mid).transform();
        t.below = &GameObject::Create("below", t.leaf).transform();
        t.beside = &GameObject::Create("beside", t.mid).transform();
        t.elsewhere = &GameObject::Create("elsewhere").transform();
        const uint32_t watched = t.leaf->WatchPose();
        row.change(t);
        EXPECT_EQ(t.leaf->poseStamp() != watched, row.moves);
        // A second watch sees the stamp as it is now and holds again until the next change.
        const uint32_t again = t.leaf->WatchPose();
        t.beside->SetLocalPosition({7, 7, 7});
        EXPECT_EQ(t.leaf->poseStamp(), again);
        t.leaf->root()->SetLocalScale({3, 3, 3}); // whatever its chain is now
        EXPECT_NE(t.leaf->poseStamp(), again);
    }
}

// Two watchers of one transform each keep their own stamp: one watching again does not make the
// other's stale stamp good.
TEST_F(TransformTest, OneWatcherRenewingItsWatchLeavesAnotherWatchersStaleStampStale) {
    Transform& t = GameObject::Create("t").transform();
    const uint32_t first = t.WatchPose();
    t.SetLocalPosition({1, 0, 0});
    const uint32_t second = t.WatchPose();
    EXPECT_NE(second, first);
    t.SetLocalPosition({2, 0, 0});
    t.SetLocalPosition({3, 0, 0}); // an unwatched write costs nothing and moves nothing further
    const uint32_t third = t.WatchPose();
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

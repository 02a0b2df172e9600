/*
 * Checks that an Animation remembers its latest plays in a bounded history, and that playing known
 * clips again allocates no memory.
 */
#include "engine/anim/Animation.h"

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "tests/AllocationCounter.h"
#include "tests/EngineFixture.h"

namespace {
using namespace eng;

class AnimationTest : public EngineTest {
protected:
    Animation& Make() {
        Animation& a = GameObject::Create("prop").AddComponent<Animation>();
        // Names past the short-string size, as the props' clips have.
        a.AddClip(MakeClip("hazelnut_fall_and_bounce", 0.5f, false, {}));
        a.AddClip(MakeClip("hazelnut_idle_sway_loop", 1.0f, true, {}));
        return a;
    }
};

TEST_F(AnimationTest, PlayingKeepsTheLastClipsInOrderAndAWarmPlayAllocatesNothing) {
    Animation& a = Make();
    EXPECT_TRUE(a.history().empty());
    EXPECT_EQ(a.current(), "");
    // Nineteen plays, numbered from 0, overflow the history by three. Plays 0 to 2 drop out, so
    // the front is play 3 (odd, the idle clip) and the back is play 18 (even, the fall clip).
    for (size_t i = 0; i < Animation::kHistory + 3; ++i) ASSERT_TRUE(a.Play(i % 2 ? "hazelnut_idle_sway_loop" : "hazelnut_fall_and_bounce"));
    const std::vector<std::string> h = a.history();
    ASSERT_EQ(h.size(), Animation::kHistory) << "the oldest drop out";
    EXPECT_EQ(h.front(), "hazelnut_idle_sway_loop") << "play 3 of 19 is the oldest kept";
    EXPECT_EQ(h.back(), "hazelnut_fall_and_bounce");
    EXPECT_EQ(a.current(), "hazelnut_fall_and_bounce");
    EXPECT_TRUE(a.IsPlaying("hazelnut_fall_and_bounce"));
    a.Stop();
    EXPECT_FALSE(a.IsPlaying("hazelnut_fall_and_bounce"));

    // The skip comes after the history checks, so those still run in a build that cannot count.
    if (!AllocationsCounted()) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    // Counted only from here, when the history is already full and both clips have been played.
    const uint64_t before = AllocationCount();
    for (int i = 0; i < 100; ++i) a.Play(i % 2 ? "hazelnut_idle_sway_loop" : "hazelnut_fall_and_bounce");
    EXPECT_EQ(AllocationCount() - before, 0u) << "a play copies no name and grows no list";
}
} // namespace

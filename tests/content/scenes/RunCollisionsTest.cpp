#include "content/scenes/RunCollisions.h"

#include <fstream>

#include "content/scenes/TrackSetup.h"
#include "engine/object/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/BlockLibrary.h"
#include "game/track/BlockManager.h"
#include "game/track/ObjectPooling.h"
#include "game/track/ObjectPoolingManager.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/EngineFixture.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using eng::GameObject;

namespace {
// The track of the run scene without its runner: pools, ring, and the blocks wired onto it.
class RunCollisionsTest : public EngineTest {
protected:
    static void MakeTrack() {
        GameObject::Create("Player").AddComponent<PlayerScript>().SetEnabled(false);
        GameObject::Create("GameManager").AddComponent<GameManager>().SetEnabled(false); // its lanes
        GameObject::Create("RunState").AddComponent<RunState>(); // its score
        BuildTrack(*eng::SceneManager::ActiveScene());
    }
    // Track items out of their pools.
    static size_t ItemsOut() {
        size_t n = 0;
        for (const auto& f : ObjectPoolingManager::Fields())
            for (const auto& m : ((*ObjectPoolingManager::instance).*(f.member))->objectArrayList) n += m && m->activeSelf();
        return n;
    }
    static size_t ErrorLines() {
        size_t n = 0;
        for (const auto& line : eng::Log::Entries()) n += line.level == eng::LogLevel::Error;
        return n;
    }
};
} // namespace

TEST_F(RunCollisionsTest, EveryPlatformGetsABlockAndTheBlockObjectWaitsAsideOnceLaidOut) {
    MakeTrack();
    BuildBlockManager(BlockLibrary::ShippedPath());
    Frames(1);
    EXPECT_GT(ItemsOut(), 4u) << "four platforms, four blocks";
    // The first block's stone stands in the middle of its sixth row: platform at -20, rows 20 apart.
    bool stone = false;
    for (const auto& m : ObjectPoolingManager::instance->stonePool->objectArrayList)
        stone |= m && m->activeSelf() && m->transform().position() == eng::Vec3(0, 0, 100);
    EXPECT_TRUE(stone);
    // Each block laid out waits to be laid again when its template comes round; nothing else stays.
    const size_t blocks = BlockManager::instance->blockContainer->transform().childCount();
    EXPECT_GE(blocks, 1u);
    EXPECT_EQ(BlockManager::instance->spareCount(), blocks);
    for (const eng::Transform* b : BlockManager::instance->blockContainer->transform().children())
        EXPECT_EQ(b->childCount(), 0u) << "the items belong to their pools";
}

TEST_F(RunCollisionsTest, AnUnusableBlockFileIsOneLineAndTheTrackGoesOnWithoutBlocks) {
    eng::test::TempDir dir;
    const std::string junk = dir.File("blocks.json");
    std::ofstream(junk) << "{\"firstBlock\": [1, 2";
    for (const std::string& path : {dir.File("missing.json"), junk}) {
        SCOPED_TRACE(path);
        Clean();
        MakeTrack();
        ExpectError(path);
        BuildBlockManager(path);
        Frames(3);
        EXPECT_EQ(ItemsOut(), 0u);
        EXPECT_EQ(ErrorLines(), 1u);
        EXPECT_TRUE(eng::Log::Contains("without blocks"));
        CheckErrors();
    }
}

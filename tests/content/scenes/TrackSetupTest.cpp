#include "content/scenes/TrackSetup.h"

#include "content/models/ItemModels.h"
#include "engine/render/Render.h"
#include "game/core/GameManager.h"
#include "engine/object/SceneManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/BlockLibrary.h"
#include "game/track/ObjectPoolingBounds.h"
#include "game/track/ObjectPoolingManager.h"
#include "game/track/PlatformManager.h"
#include "game/track/PowerUpGenerator.h"
#include "tests/EngineFixture.h"

using eng::GameObject;

namespace {
// Builds the track in SetUp, so a test only has to run frames if it needs the components to have
// started.
class TrackSetupTest : public EngineTest {
protected:
    // Differs from zero in one component, so a material that never received the curve cannot pass
    // by holding zeros.
    static constexpr eng::Vec4 kCurve{0, -0.002f, 0, 0};
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("Player").AddComponent<PlayerScript>().SetEnabled(false);
        auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
        gm.SetEnabled(false); // only its tuning is wanted
        // Set before BuildTrack, so the track can find the curve from its first frame on.
        gm.platformCurveAmount = kCurve;
        BuildTrack(*eng::SceneManager::ActiveScene());
    }
};
} // namespace

TEST_F(TrackSetupTest, EveryPoolFieldIsFilledWithItsTemplates) {
    ObjectPoolingManager& m = *ObjectPoolingManager::instance;
    const auto& fields = ObjectPoolingManager::Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const eng::Ref<ObjectPooling>& pool = m.*(fields[i].member);
        ASSERT_TRUE(pool) << fields[i].name;
        EXPECT_EQ(pool->gameObject().name, fields[i].name);
        EXPECT_EQ(pool->transform().parent(), &m.transform());
        EXPECT_EQ(pool->objectToPool, PoolTemplates()[i].templates);
    }
    // One pool object per row of the list, and none the manager does not hold.
    std::vector<ObjectPooling*> built;
    m.gameObject().GetComponentsInChildren(built, true);
    EXPECT_EQ(built.size(), fields.size());
}

// Built at load to what the shipped blocks can have out at once, and all of it free.
TEST_F(TrackSetupTest, EveryPoolHoldsTheMostItsBlocksCanTakeAtOnceAllSwitchedOff) {
    const BlockLibrary lib = BlockLibrary::Load(BlockLibrary::ShippedPath());
    std::vector<BlockData> blocks = lib.blocks();
    // The library holds the opening block apart from the others, but its items come from the same
    // pools, so it has to be counted too.
    blocks.push_back(lib.firstBlock());
    // Gives one number for each pool, in the order of Fields().
    const auto most = MostOutAtOnce(blocks);
    const auto& fields = ObjectPoolingManager::Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const ObjectPooling& pool = *((*ObjectPoolingManager::instance).*(fields[i].member));
        EXPECT_EQ(pool.objectArrayList.size(), most[i]) << fields[i].name;
        for (const auto& member : pool.objectArrayList) EXPECT_FALSE(member->activeSelf()) << fields[i].name;
    }
    // Every pool a cell draws on has room; the rainbows are laid by hand only.
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(most[i] == 0, fields[i].member == &ObjectPoolingManager::rainbowPool) << fields[i].name;
}

TEST_F(TrackSetupTest, RingOfFourStartsBehindTheRunnerAndBendsWithTheWorld) {
    Frames(1);
    ASSERT_TRUE(PlatformManager::instance);
    EXPECT_TRUE(PowerUpGenerator::instance);
    for (int i = 0; i < 4; ++i) {
        const GameObject* p = GameObject::Find("Path # " + std::to_string(i));
        ASSERT_NE(p, nullptr);
        // The platforms are 200 apart and the first is 20 behind the origin, which gives -20, 180,
        // 380 and 580. The spawn point checked below is the next step, -20 + 4 x 200 = 780.
        EXPECT_FLOAT_EQ(p->transform().position().z, -20.0f + 200.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(PlatformManager::instance->spawnPoint.z, 780.0f);

    // Every material of the platforms takes the curve, or scenery would float over a bent ground.
    std::vector<eng::MeshRenderer*> renderers;
    // Collects the renderers of the whole platform, scenery included, not just that of the ground.
    GameObject::Find("Path # 2")->GetComponentsInChildren(renderers);
    ASSERT_FALSE(renderers.empty());
    for (const auto* r : renderers) EXPECT_EQ(r->sharedMaterial->GetVector("_QOffset"), kCurve) << r->gameObject().name;
    EXPECT_FALSE(eng::Log::Contains("SetShaderOffsets"));
}

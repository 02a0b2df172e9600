#include "content/models/ItemModels.h"

#include <map>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Render.h"
#include "game/track/DestroyObstacle.h"
#include "game/track/ObjectPooling.h"
#include "game/track/ObjectPoolingManager.h"
#include "tests/EngineFixture.h"

using eng::GameObject;

namespace {
class ItemModelsTest : public EngineTest {};

// What each pool's items must be for the collision dispatch and for fair play.
struct Expect {
    std::vector<std::string> tags; // per template, in template order
    bool hazard;
    bool sideColliders;
    float top;         // collider top, ±0.6 (for the arch: its bottom, the roll clearance)
};
const std::map<std::string, Expect>& Expectations() {
    static const std::map<std::string, Expect> e{
        {"coinPool", {{"Coin"}, false, false, 3.6f}},
        {"gemPool", {{"Gem", "Choco", "Sweet", "Paper"}, false, false, 3.6f}},
        {"rainbowPool", {{"Rainbow"}, false, false, 3.9f}},
        {"flowerArchPool", {{"LargeBarigade"}, true, false, 3.5f}},
        {"redMushroomPool1", {{"Mushroom"}, true, false, 4.5f}},
        {"redMushroomPool2", {{"Mushroom"}, true, false, 4.5f}},
        {"greenMushroomPool", {{"Mushroom"}, true, false, 4.5f}},
        {"largePalmTreePool", {{"Train"}, true, true, 18.0f}},
        {"smallTreePool", {{"SmallBarigade"}, true, false, 3.5f}},
        {"largeFlowerPool", {{"Train"}, true, true, 14.0f}},
        {"mediumFlowerPool", {{"SmallBarigade"}, true, false, 3.0f}},
        {"smallFlowerPool", {{"Untagged"}, false, false, 1.0f}},
        {"woodBox", {{"SmallBarigade"}, true, false, 4.0f}},
        {"stairsNormal", {{"Stair"}, true, false, 40.0f}},
        {"stairsBoth", {{"Stair"}, true, false, 40.0f}},
        {"stairsLong", {{"Stair"}, true, false, 40.0f}},
        {"stonePool", {{"SmallBarigade"}, true, false, 3.0f}},
        {"nutPool", {{"SmallBarigade"}, true, false, 2.8f}},
    };
    return e;
}

// Lanes are 8 apart and the runner is 1.5 wide each side: any volume reaching past this from its
// lane's centre would catch a runner in the next lane.
constexpr float kMaxHalfWidth = 8.0f - 1.5f;
constexpr float kFlightCeiling = 30.0f;
} // namespace

TEST_F(ItemModelsTest, PoolsComeInTheManagersFieldOrder) {
    const auto& pools = PoolTemplates();
    const auto& fields = ObjectPoolingManager::Fields();
    ASSERT_EQ(pools.size(), fields.size());
    for (size_t i = 0; i < pools.size(); ++i) {
        EXPECT_EQ(pools[i].field, fields[i].name);
        EXPECT_FALSE(pools[i].templates.empty()) << pools[i].field;
    }
    EXPECT_EQ(pools[3].templates.at(0)->name, "flower_arch"); // the pool turns it by this name
}

TEST_F(ItemModelsTest, EveryTemplateHasItsTagAFittingTriggerAndACleanUpChild) {
    for (const PoolContent& pool : PoolTemplates()) {
        const auto found = Expectations().find(pool.field);
        ASSERT_NE(found, Expectations().end()) << pool.field << " has no row of expectations here: a new pool needs one";
        const Expect& want = found->second;
        ASSERT_EQ(pool.templates.size(), want.tags.size()) << pool.field;
        for (size_t t = 0; t < pool.templates.size(); ++t) {
            GameObject& item = eng::Instantiate(*pool.templates[t], {0, 0, 500});
            const std::string what = pool.field + "/" + item.name;
            EXPECT_EQ(item.tag, want.tags[t]) << what;
            EXPECT_EQ(item.layer == 12, want.hazard) << what;

            const auto* trigger = item.GetComponent<eng::Collider>();
            ASSERT_NE(trigger, nullptr) << what;
            EXPECT_TRUE(trigger->isTrigger) << what;
            const eng::Bounds b = trigger->bounds();
            const bool arch = want.tags[t] == "LargeBarigade";
            EXPECT_NEAR(arch ? b.min.y : b.max.y, want.top, 0.6f) << what;
            EXPECT_LE(std::max(-b.min.x, b.max.x), kMaxHalfWidth) << what;
            if (want.tags[t] == "Stair") {
                EXPECT_GT(b.max.y, kFlightCeiling) << what;
            }

            int cleanUps = 0, sides = 0;
            for (eng::Transform* c : item.transform().children()) {
                cleanUps += c->gameObject().GetComponent<DestroyObstacle>() != nullptr;
                if (c->gameObject().CompareTag("Side Collider")) {
                    ++sides;
                    const auto* sc = c->gameObject().GetComponent<eng::Collider>();
                    ASSERT_NE(sc, nullptr) << what;
                    EXPECT_TRUE(sc->isTrigger);
                    EXPECT_LE(std::max(-sc->bounds().min.x, sc->bounds().max.x), kMaxHalfWidth) << what;
                    // A head-on run must meet the item itself before a flank.
                    EXPECT_GT(sc->bounds().min.z, b.min.z) << what;
                }
            }
            EXPECT_EQ(cleanUps, 1) << what;
            EXPECT_EQ(sides, want.sideColliders ? 2 : 0) << what;
        }
    }
}

TEST_F(ItemModelsTest, CopiesShareMeshesAndMaterials) {
    GameObject& a = eng::Instantiate(CoinTemplate());
    GameObject& b = eng::Instantiate(CoinTemplate());
    std::vector<eng::MeshRenderer*> ra, rb;
    a.GetComponentsInChildren(ra);
    b.GetComponentsInChildren(rb);
    ASSERT_FALSE(ra.empty());
    ASSERT_EQ(ra.size(), rb.size());
    for (size_t i = 0; i < ra.size(); ++i) {
        EXPECT_EQ(ra[i]->sharedMaterial, rb[i]->sharedMaterial);
        EXPECT_EQ(ra[i]->mesh, rb[i]->mesh);
    }
}

// The camera reclaims an item once it has passed the clean-up child: standing anywhere short of
// the item's far end, it would switch off a part still in view (most of a stairway, at its front).
TEST_F(ItemModelsTest, CleanUpSitsAtTheFarEndOfTheItemAsThePoolPlacesIt) {
    for (const PoolContent& content : PoolTemplates()) {
        GameObject& holder = GameObject::Create(content.field);
        auto& pool = holder.AddComponent<ObjectPooling>();
        pool.objectToPool = content.templates;
        for (size_t t = 0; t < content.templates.size(); ++t) {
            GameObject& item = *pool.GetObject(); // turned as the pool turns it
            item.SetActive(true);
            const std::string what = content.field + "/" + item.name;
            float farEnd = item.GetComponent<eng::Collider>()->bounds().max.z;
            std::vector<eng::MeshRenderer*> parts;
            item.GetComponentsInChildren(parts);
            for (const eng::MeshRenderer* r : parts)
                for (const eng::Vertex& v : r->mesh->vertices)
                    farEnd = std::max(farEnd, r->transform().TransformPoint(v.position).z);
            const eng::Transform* cleanUp = nullptr;
            for (eng::Transform* c : item.transform().children())
                if (c->gameObject().GetComponent<DestroyObstacle>()) cleanUp = c;
            ASSERT_NE(cleanUp, nullptr) << what;
            // A rim a fraction of a unit past it (a cap, a petal) is never in view by then.
            EXPECT_GE(cleanUp->position().z, farEnd - 0.25f) << what;
            EXPECT_LE(cleanUp->position().z, farEnd + 2.0f) << what; // and not long after it
        }
    }
}

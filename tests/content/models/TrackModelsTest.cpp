#include "content/models/TrackModels.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Render.h"
#include "game/track/DestroyPointOnPlatform.h"
#include "game/track/SetShaderOffsets.h"
#include "tests/EngineFixture.h"

using eng::GameObject;
using eng::Vec3;

namespace {
class TrackModelsTest : public EngineTest {};
} // namespace

TEST_F(TrackModelsTest, EveryPlatformJoinsTheRingAndCarriesTheRunner) {
    for (int i = 0; i < kPlatformTemplateCount; ++i) {
        GameObject& p = eng::Instantiate(PlatformTemplate(i), {0, 0, 1000});
        const std::string what = p.name;

        const eng::Transform* spawn = p.transform().Find("Spwan Point");
        ASSERT_NE(spawn, nullptr) << what;
        EXPECT_EQ(spawn->position(), Vec3(0, 0, 1000 + kPlatformLength)) << what;

        int markers = 0;
        for (eng::Transform* c : p.transform().children())
            if (c->gameObject().GetComponent<DestroyPointOnPlatform>()) {
                ++markers;
                EXPECT_EQ(c->position().z, 1000 + kPlatformLength) << what;
            }
        EXPECT_EQ(markers, 1) << what;

        // One solid floor on the platform layer, top at 0, covering the three lanes end to end.
        std::vector<eng::BoxCollider*> boxes;
        p.GetComponentsInChildren(boxes);
        int floors = 0;
        for (const auto* box : boxes) {
            if (box->isTrigger) continue;
            ++floors;
            const eng::Bounds b = box->bounds();
            EXPECT_EQ(box->gameObject().layer, 11) << what;
            EXPECT_FLOAT_EQ(b.max.y, 0.0f) << what;
            EXPECT_LE(b.min.x, -12.0f) << what;
            EXPECT_GE(b.max.x, 12.0f) << what;
            EXPECT_FLOAT_EQ(b.min.z, 1000.0f) << what;
            EXPECT_FLOAT_EQ(b.max.z, 1000 + kPlatformLength) << what;
        }
        EXPECT_EQ(floors, 1) << what;

        // The ground's material is the one the world curve is handed to.
        const eng::Transform* ground = p.transform().Find("Ground");
        ASSERT_NE(ground, nullptr) << what;
        EXPECT_NE(ground->gameObject().GetComponent<SetShaderOffsets>(), nullptr) << what;
        const auto* r = ground->gameObject().GetComponent<eng::MeshRenderer>();
        ASSERT_NE(r, nullptr) << what;
        EXPECT_EQ(r->sharedMaterial->texture, "grass") << what;
    }
    EXPECT_THROW(PlatformTemplate(kPlatformTemplateCount), std::out_of_range);
}

TEST_F(TrackModelsTest, NoSceneryStandsOnThePath) {
    for (int i = 0; i < kPlatformTemplateCount; ++i) {
        GameObject& p = eng::Instantiate(PlatformTemplate(i));
        const eng::Transform* scenery = p.transform().Find("Scenery");
        ASSERT_NE(scenery, nullptr);
        std::vector<eng::MeshRenderer*> parts;
        scenery->gameObject().GetComponentsInChildren(parts);
        ASSERT_FALSE(parts.empty());
        for (const auto* part : parts) {
            const Vec3 at = part->transform().position();
            // A part's centre at least its own half size away from the lanes' outer edge (x = ±13).
            const float reach = part->transform().lossyScale().x * 0.5f;
            if (at.y - part->transform().lossyScale().y * 0.5f > 8.0f) continue; // over the runner's head
            EXPECT_GE(std::abs(at.x) - reach, 13.0f) << p.name << "/" << part->gameObject().name << " at x " << at.x;
        }
    }
}

// The grass and the path tile the meadow's width: a gap would show the field's colour through, an
// overlap would shade the same ground twice on a software rasteriser.
TEST_F(TrackModelsTest, GrassAndPathTileTheMeadowWithoutOverlap) {
    for (int i = 0; i < kPlatformTemplateCount; ++i) {
        GameObject& p = eng::Instantiate(PlatformTemplate(i), {0, 0, 1000});
        std::vector<std::pair<float, float>> spans; // x extents of the grass strips and the path
        for (eng::Transform* c : p.transform().children()) {
            const std::string& name = c->gameObject().name;
            if (name != "Ground" && name != "Path") continue;
            const auto* r = c->gameObject().GetComponent<eng::MeshRenderer>();
            ASSERT_NE(r, nullptr) << p.name;
            float lo = 1e9f, hi = -1e9f;
            for (const eng::Vertex& v : r->mesh->vertices) {
                const float x = c->position().x + v.position.x * c->lossyScale().x;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            spans.emplace_back(lo, hi);
        }
        std::sort(spans.begin(), spans.end());
        ASSERT_EQ(spans.size(), 3u) << p.name;
        EXPECT_NEAR(spans.front().first, -30.0f, 1e-3f) << p.name;
        EXPECT_NEAR(spans.back().second, 30.0f, 1e-3f) << p.name;
        for (size_t k = 1; k < spans.size(); ++k) EXPECT_NEAR(spans[k].first, spans[k - 1].second, 1e-3f) << p.name;
    }
}

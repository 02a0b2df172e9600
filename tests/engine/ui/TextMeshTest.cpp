#include "engine/ui/TextMesh.h"

#include "engine/render/Render.h"
#include "tests/EngineFixture.h"

namespace {
class TextMeshTest : public EngineTest {};
} // namespace

TEST_F(TextMeshTest, AWorldPointLandsOnTheCanvasAsTheCameraSeesIt) {
    eng::GameObject& g = eng::GameObject::Create("Cam");
    g.transform().SetLocalPosition({10, 2, -20});
    auto& cam = g.AddComponent<eng::Camera>();
    cam.fieldOfView = 90.0f; // tan 45 = 1: the canvas's half height spans depth units
    struct Case {
        eng::Vec3 world;
        bool seen;
        eng::Vec2 point;
        float ppu;
    };
    const Case cases[] = {
        {{10, 2, 0}, true, {360, 640}, 32},         // straight ahead, 20 deep
        {{20, 12, 0}, true, {680, 960}, 32},        // up and right by 10 units
        {{10, 2, 620}, true, {360, 640}, 1},        // far: one unit is one pixel
        {{10, 2, -30}, false, {}, 0},               // behind
        {{10, 2, -19.9f}, false, {}, 0},            // nearer than the near clip
    };
    for (const Case& c : cases) {
        eng::CanvasProjection p;
        ASSERT_EQ(eng::ProjectToCanvas(cam, c.world, p), c.seen) << c.world.z;
        if (!c.seen) continue;
        EXPECT_NEAR(p.point.x, c.point.x, 1e-3);
        EXPECT_NEAR(p.point.y, c.point.y, 1e-3);
        EXPECT_NEAR(p.pixelsPerWorldUnit, c.ppu, 1e-4);
    }
    // Turned to look along +x, a point ahead on x is in the middle.
    g.transform().SetLocalEulerAngles({0, 90, 0});
    eng::CanvasProjection p;
    ASSERT_TRUE(eng::ProjectToCanvas(cam, {30, 2, -20}, p));
    EXPECT_NEAR(p.point.x, 360, 1e-2);
}

TEST_F(TextMeshTest, TheEnabledListFollowsSwitchingOnOffAndDestruction) {
    eng::GameObject& a = eng::GameObject::Create("A");
    auto& ma = a.AddComponent<eng::TextMesh>();
    eng::GameObject& b = eng::GameObject::Create("B");
    b.SetActive(false);
    b.AddComponent<eng::TextMesh>();
    Frames(1);
    const auto names = [] {
        std::vector<std::string> n;
        for (const auto& m : eng::TextMesh::Enabled()) n.push_back(m->gameObject().name);
        return n;
    };
    EXPECT_EQ(names(), std::vector<std::string>{"A"});
    b.SetActive(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    ma.SetEnabled(false);
    EXPECT_EQ(names(), std::vector<std::string>{"B"});
    ma.SetEnabled(true);
    eng::GameObject::Destroy(&b);
    Frames(1);
    EXPECT_EQ(names(), std::vector<std::string>{"A"});
}

// The 3D pass drawn into an offscreen target with Mesa or a GPU: where things land on the picture,
// the sky, the curved world, blob shadows, textures, batching and the order see-through parts blend
// in. Colours are checked with margins wide enough for drivers to differ in rounding.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Meshes.h"
#include "engine/render/Render.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RenderTarget.h"
#include "tests/render/GlFixture.h"

using namespace eng;

namespace {

constexpr int kWidth = 360, kHeight = 640;
const Vec4 kGroundColor{0.35f, 0.72f, 0.30f, 1.0f};
const Vec4 kRunnerColor{1.0f, 0.42f, 0.72f, 1.0f};
const Vec4 kBend{0.0f, -0.002f, 0.0f, 0.0f};

bool Greenish(const Vec3& c) { return c.g > c.r + 0.08f && c.g > c.b + 0.08f; }
bool Pinkish(const Vec3& c) { return c.r > c.g + 0.2f && c.b > c.g + 0.05f; }
bool Skyish(const Vec3& c) { return c.b >= c.g && c.g > c.r; }

// One mesh drawn with one material, placed, sized and turned.
GameObject& Part(const MeshPtr& mesh, const MaterialPtr& m, Vec3 at, Vec3 scale, Vec3 euler = Vec3(0)) {
    GameObject& g = GameObject::Create("part");
    g.transform().SetLocalPosition(at);
    g.transform().SetLocalScale(scale);
    g.transform().SetLocalEulerAngles(euler);
    auto& r = g.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = m;
    return g;
}

struct TestScene {
    Camera* camera = nullptr;
    GameObject* runner = nullptr;
    MaterialPtr ground, post;
};

// Camera 26 behind and 14 above the runner, tilted down 15 degrees; a long ground; a 3.5-high pink
// runner with a blob shadow at the origin; six striped posts beside the lanes sharing mesh and material.
TestScene BuildScene() {
    TestScene s;
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 14, -26});
    cam.transform().SetLocalEulerAngles({15, 0, 0});
    s.camera = &cam.AddComponent<Camera>();

    s.ground = std::make_shared<Material>("Ground", kGroundColor);
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetLocalPosition({0, -0.5f, 170});
    auto& gr = ground.AddComponent<MeshRenderer>();
    gr.mesh = meshes::Box({30, 1, 400});
    gr.sharedMaterial = s.ground;

    GameObject& runner = GameObject::Create("runner");
    runner.transform().SetLocalPosition({0, 1.75f, 0});
    auto& rr = runner.AddComponent<MeshRenderer>();
    rr.mesh = meshes::Box({2, 3.5f, 2});
    rr.sharedMaterial = std::make_shared<Material>("Runner", kRunnerColor);
    runner.AddComponent<BlobShadow>().radius = 2.5f;
    s.runner = &runner;

    s.post = std::make_shared<Material>("Post", Vec4(0.9f, 0.8f, 0.6f, 1.0f));
    s.post->texture = "stripes";
    for (int i = 0; i < 6; ++i) {
        GameObject& p = GameObject::Create("post");
        p.transform().SetLocalPosition({i % 2 ? 13.0f : -13.0f, 2.0f, 20.0f + 25.0f * static_cast<float>(i / 2)});
        p.transform().SetLocalScale({1.0f, 4.0f, 1.0f});
        auto& pr = p.AddComponent<MeshRenderer>();
        pr.mesh = meshes::Cylinder();
        pr.sharedMaterial = s.post;
    }
    return s;
}

class RenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        target_ = platform::RenderTarget::Create(kWidth, kHeight, error);
        ASSERT_TRUE(target_) << error;
        ASSERT_TRUE(renderer_.Init(error)) << error;
    }
    void TearDown() override {
        renderer_.Shutdown();
        target_.reset();
        GlTest::TearDown();
    }
    Picture Draw() {
        target_->Bind();
        stats_ = renderer_.Render(kWidth, kHeight);
        return Picture{kWidth, kHeight, target_->ReadPixels()};
    }
    void Save(const std::string& name) {
        std::string error;
        const std::string path = ::testing::TempDir() + name;
        ASSERT_TRUE(target_->SavePng(path, error)) << error;
        std::printf("picture: %s\n", path.c_str());
    }
    // Topmost row of the centre column that shows ground.
    static int GroundTop(const Picture& p) {
        for (int y = 0; y < p.height; ++y)
            if (Greenish(p.At(p.width / 2, y))) return y;
        return p.height;
    }

    platform::GlRenderer renderer_;
    std::unique_ptr<platform::RenderTarget> target_;
    platform::RenderStats stats_;
};

} // namespace

TEST_F(RenderTest, SkyIsGradedFromTheClearColourAtTheTopToTheFogColourAtTheHorizon) {
    const TestScene s = BuildScene();
    const Picture p = Draw();
    Save("render_scene.png");

    const Vec3 top = p.Mean(0, 0, kWidth, 4);
    EXPECT_LT(Distance(top, Vec3(s.camera->clearColor)), 0.06f) << top.r << " " << top.g << " " << top.b;
    // Horizon: 15 degrees above the centre for this camera, row 171 of 640.
    const Vec3 horizon = p.Mean(0, 166, kWidth, 170);
    EXPECT_LT(Distance(horizon, Vec3(s.camera->fogColor)), 0.06f) << horizon.r << " " << horizon.g << " " << horizon.b;
    // Lighter row by row on the way down, never darker beyond rounding.
    float previous = 0.0f;
    for (int y = 0; y < 166; y += 10) {
        const float l = Luma(p.Mean(0, y, kWidth, y + 1));
        EXPECT_GE(l, previous - 0.004f) << "row " << y;
        previous = l;
        EXPECT_TRUE(Skyish(p.At(kWidth / 2, y))) << "row " << y;
    }
    EXPECT_GT(Luma(horizon) - Luma(top), 0.08f);
}

TEST_F(RenderTest, RunnerShowsBelowTheCentreAndTheGroundFillsTheLowerHalf) {
    BuildScene();
    const Picture p = Draw();
    // The runner's middle is 10 degrees below the view centre: rows ~380-460 of 640, x ~160-200.
    EXPECT_GT(p.Share(165, 385, 195, 455, Pinkish), 0.9f);
    EXPECT_EQ(p.Share(0, 0, kWidth, 320, Pinkish), 0.0f) << "runner drawn too high";
    EXPECT_EQ(p.Share(0, 380, 100, 460, Pinkish), 0.0f) << "runner drawn off centre";
    EXPECT_GT(p.Share(0, kHeight / 2, kWidth, kHeight, Greenish), 0.75f);
    // Lit from the front-left above: the top of the runner is lit, not black.
    EXPECT_GT(Luma(p.Mean(170, 400, 190, 420)), 0.35f);
}

TEST_F(RenderTest, CurvedWorldDropsTheFarGroundAndKeepsTheNearGround) {
    TestScene s = BuildScene();
    const Picture flat = Draw();
    s.ground->SetVector("_QOffset", kBend);
    const Picture bent = Draw();
    Save("render_scene_bent.png");

    // Without a bend the ground runs up to just under the horizon; bent, the far ground drops away.
    EXPECT_LT(GroundTop(flat), 200);
    EXPECT_GT(GroundTop(bent), GroundTop(flat) + 30);
    EXPECT_TRUE(Skyish(bent.At(kWidth / 2, GroundTop(flat) + 5)));
    // Twenty units ahead the drop is under a unit: the bottom rows hardly change.
    EXPECT_LT(Distance(flat.Mean(0, 600, kWidth, 640), bent.Mean(0, 600, kWidth, 640)), 0.02f);

    // A sideways bend moves the far ground sideways, to the right for positive x.
    s.ground->SetVector("_QOffset", Vec4(0.002f, 0, 0, 0));
    const Picture right = Draw();
    const int row = GroundTop(flat) + 10;
    const auto centreOfGround = [row](const Picture& p) {
        float sum = 0, n = 0;
        for (int x = 0; x < p.width; ++x)
            if (Greenish(p.At(x, row))) sum += static_cast<float>(x), n += 1;
        return n > 0 ? sum / n : -1.0f;
    };
    EXPECT_GT(centreOfGround(right), centreOfGround(flat) + 20);
}

TEST_F(RenderTest, BlobShadowDarkensTheGroundAroundItsObjectAndFadesWithHeight) {
    TestScene s = BuildScene();
    const Picture with = Draw();
    EXPECT_EQ(stats_.shadows, 1);
    s.runner->GetComponent<BlobShadow>()->SetEnabled(false);
    const Picture without = Draw();
    EXPECT_EQ(stats_.shadows, 0);

    int darker = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float d = Luma(with.At(x, y)) - Luma(without.At(x, y));
            if (d > 0.01f) ADD_FAILURE() << "shadow lightened pixel " << x << "," << y;
            if (d > -0.03f) continue;
            ++darker;
            // The disc lies around the runner's feet: rows ~430-500, centred.
            if (y < 400 || y > 520 || x < 80 || x > 280) ++outside;
        }
    EXPECT_GT(darker, 300);
    EXPECT_EQ(outside, 0);

    // High above the ground (beyond the fade height) the runner casts nothing.
    s.runner->GetComponent<BlobShadow>()->SetEnabled(true);
    s.runner->transform().SetLocalPosition(s.runner->transform().localPosition() * eng::Vec3(1, 0, 1) + eng::Vec3(0, 40.0f, 0));
    Draw();
    EXPECT_EQ(stats_.shadows, 0);
}

TEST_F(RenderTest, MaterialTextureTintsTheColour) {
    TestScene s = BuildScene();
    const Picture plain = Draw();
    s.ground->texture = "checker";
    const Picture checked = Draw();
    // The plain ground is smooth; the checker shows two tones of the same green.
    const auto spread = [](const Picture& p) {
        float lo = 1, hi = 0;
        for (int x = 0; x < p.width; ++x) {
            const Vec3 c = p.At(x, 600);
            if (!Greenish(c)) continue;
            lo = std::min(lo, Luma(c));
            hi = std::max(hi, Luma(c));
        }
        return hi - lo;
    };
    EXPECT_LT(spread(plain), 0.03f);
    EXPECT_GT(spread(checked), 0.08f);
    EXPECT_GT(checked.Share(0, 560, kWidth, 640, Greenish), 0.9f) << "texture should tint, not replace";
    s.ground->texture = "no such texture";
    const Picture unknown = Draw();
    EXPECT_LT(Distance(unknown.Mean(0, 560, kWidth, 640), plain.Mean(0, 560, kWidth, 640)), 0.01f);
}

TEST_F(RenderTest, DrawCallsFollowMeshMaterialPairsNotObjects) {
    TestScene s = BuildScene();
    renderer_.detail.coarsePixels = 0; // far posts would otherwise form a batch of coarse copies
    Draw();
    EXPECT_EQ(stats_.batches, 3);
    EXPECT_EQ(stats_.instances, 8);
    EXPECT_EQ(stats_.drawCalls, 5); // sky, three batches, the shadows

    // Fifty more posts with the same mesh and material cost no draw call.
    for (int i = 0; i < 50; ++i) {
        GameObject& p = GameObject::Create("post");
        p.transform().SetLocalPosition({-13.0f, 2.0f, 100.0f + 4.0f * static_cast<float>(i)});
        auto& r = p.AddComponent<MeshRenderer>();
        r.mesh = meshes::Cylinder();
        r.sharedMaterial = s.post;
    }
    Draw();
    EXPECT_EQ(stats_.drawCalls, 5);
    EXPECT_EQ(stats_.instances, 58);

    // Hidden renderers, switched-off renderers and objects, and destroyed objects are not drawn;
    // a renderer on a child counts on its own.
    GameObject& hidden = GameObject::Create("hidden");
    auto& hr = hidden.AddComponent<MeshRenderer>();
    hr.mesh = meshes::Sphere();
    hr.visible = false;
    GameObject& off = GameObject::Create("off");
    off.AddComponent<MeshRenderer>().mesh = meshes::Sphere();
    off.SetActive(false);
    GameObject& disabled = GameObject::Create("disabled");
    auto& dr = disabled.AddComponent<MeshRenderer>();
    dr.mesh = meshes::Sphere();
    dr.SetEnabled(false);
    GameObject& gone = GameObject::Create("gone");
    gone.AddComponent<MeshRenderer>().mesh = meshes::Sphere();
    GameObject::Destroy(&gone);
    GameObject& child = GameObject::Create("child", &s.runner->transform());
    auto& cr = child.AddComponent<MeshRenderer>();
    cr.mesh = meshes::Sphere();
    cr.sharedMaterial = s.post;
    Draw();
    EXPECT_EQ(stats_.batches, 4);
    EXPECT_EQ(stats_.instances, 59);
}

// What a tool that redraws the frame another way reads back: the batches and camera of the last
// frame that had a camera, never an older frame's.
TEST_F(RenderTest, TheLastFramesBatchesAndCameraReadBackAsDrawn) {
    TestScene s = BuildScene();
    renderer_.detail.coarsePixels = 0;
    Draw();
    ASSERT_EQ(renderer_.lastBatchCount(), static_cast<size_t>(stats_.batches));
    int instances = 0;
    bool runnerSeen = false;
    for (size_t i = 0; i < renderer_.lastBatchCount(); ++i) {
        const platform::DrawnBatch b = renderer_.lastBatch(i);
        ASSERT_NE(b.geometry, nullptr);
        instances += static_cast<int>(b.modelViews.size());
        if (b.material == s.runner->GetComponent<MeshRenderer>()->sharedMaterial.get()) {
            runnerSeen = true;
            // The runner stands at the origin, 26 ahead of the camera along its tilted view.
            const glm::vec4 at = b.modelViews[0] * glm::vec4(0, 0, 0, 1);
            EXPECT_LT(at.z, -20.0f);
            EXPECT_NEAR(at.x, 0.0f, 0.01f);
        }
    }
    EXPECT_TRUE(runnerSeen);
    EXPECT_EQ(instances, stats_.instances);
    EXPECT_EQ(renderer_.lastView().fogColor, Vec3(s.camera->fogColor));

    s.runner->SetActive(false);
    Draw();
    EXPECT_EQ(renderer_.lastBatchCount(), static_cast<size_t>(stats_.batches));
    s.camera->gameObject().tag = "Untagged";
    Draw();
    EXPECT_EQ(renderer_.lastBatchCount(), 0u);
}

TEST_F(RenderTest, WithoutAMainCameraTheTargetIsClearedToBlack) {
    TestScene s = BuildScene();
    s.camera->gameObject().tag = "Untagged";
    const Picture p = Draw();
    EXPECT_EQ(stats_.drawCalls, 0);
    EXPECT_LT(Luma(p.Mean(0, 0, kWidth, kHeight)), 0.001f);
}

TEST_F(RenderTest, CullingLeavesOutWhatCannotShowAndKeepsWhatTheBendBringsIntoView) {
    BuildScene();
    const auto ball = [](Vec3 at, const MaterialPtr& m) {
        GameObject& g = GameObject::Create("ball");
        g.transform().SetLocalPosition(at);
        auto& r = g.AddComponent<MeshRenderer>();
        r.mesh = meshes::Sphere();
        r.sharedMaterial = m;
        return &g;
    };
    const auto plain = std::make_shared<Material>("Ball", Vec4(1, 1, 0, 1));
    ball({0, 2, -40}, plain);   // behind the camera
    ball({200, 2, 60}, plain);  // far off to the side
    ball({0, 2, 700}, plain);   // beyond the end of the fog
    Draw();
    EXPECT_EQ(stats_.culled, 3);
    EXPECT_EQ(stats_.instances, 8);

    // Just above the top edge of the view 250 ahead: only a downward bend brings it on screen, and
    // then it must be drawn.
    const auto red = std::make_shared<Material>("Red", Vec4(1, 0, 0, 1));
    GameObject* high = ball({0, 0, 0}, red);
    const Transform& cam = Camera::main()->gameObject().transform();
    const Vec3 ahead = cam.forward() * 250.0f;
    const Vec3 up = cam.TransformDirection({0, 1, 0});
    high->transform().SetLocalPosition(cam.position() + ahead + up * (250.0f * std::tan(glm::radians(30.0f)) + 9.0f));
    high->transform().SetLocalScale(Vec3(6));
    Draw();
    EXPECT_EQ(stats_.culled, 4);
    red->SetVector("_QOffset", kBend);
    const Picture p = Draw();
    EXPECT_EQ(stats_.culled, 3);
    EXPECT_GT(p.Share(0, 0, kWidth, 20, [](const Vec3& c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; }), 0.0f);
}

TEST_F(RenderTest, FarDetailedMeshesUseACoarseCopyThatCoversTheSamePixels) {
    const TestScene s = BuildScene();
    for (MeshRenderer* r : GameObject::FindObjectsOfType<MeshRenderer>())
        if (r->sharedMaterial == s.post) r->visible = false; // only the ball may change its detail
    GameObject& g = GameObject::Create("far ball");
    g.transform().SetLocalPosition({0, 4, 150});
    g.transform().SetLocalScale(Vec3(8));
    auto& r = g.AddComponent<MeshRenderer>();
    r.mesh = meshes::Sphere();
    r.sharedMaterial = std::make_shared<Material>("Yellow", Vec4(1, 0.9f, 0, 1));
    const auto yellow = [](const Vec3& c) { return c.r > 0.5f && c.g > 0.45f && c.b < 0.3f; };

    renderer_.detail.coarsePixels = 0;
    const Picture full = Draw();
    const int fullTriangles = stats_.triangles;
    renderer_.detail.coarsePixels = 40;
    const Picture coarse = Draw();
    EXPECT_LT(stats_.triangles, fullTriangles - 300);
    const float a = full.Share(0, 0, kWidth, kHeight, yellow), b = coarse.Share(0, 0, kWidth, kHeight, yellow);
    EXPECT_GT(a, 0.001f);
    EXPECT_NEAR(b, a, a * 0.25f);

    // Near, the same mesh is drawn as built.
    g.transform().SetLocalPosition({0, 4, 10});
    Draw();
    EXPECT_EQ(stats_.triangles, fullTriangles);
}

TEST_F(RenderTest, FacesTurnedAwayAreLeftOutButMirroredAndTwoSidedPartsShowTheirFronts) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 0, -12});
    cam.AddComponent<Camera>();
    // A closed shape mirrored across one of its own planes of symmetry covers the same points with
    // the same normals, so it must give the same picture; with a wrong winding or a mirror drawn
    // with the unmirrored winding, the far inner faces would show instead, lit from behind.
    const auto pink = std::make_shared<Material>("Pink", kRunnerColor);
    const Vec3 x{-1, 1, 1}, y{1, -1, 1}, xyz{-1, -1, -1}, xz{-1, 1, -1};
    const struct {
        MeshPtr mesh;
        std::vector<Vec3> mirrors;
    } cases[] = {{meshes::Box(Vec3(1)), {x, y, xyz}},
                 {meshes::Sphere(), {x, y, xyz}},
                 {meshes::Cylinder(), {x, y, xyz}},
                 {meshes::TorusArc(0.4f, 0.15f, 180.0f), {x, xz}}};
    const auto isPink = [](const Vec3& c) { return Pinkish(c); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh->name);
        GameObject* shape = &Part(c.mesh, pink, {0, 0, 0}, Vec3(2.5f), {20, 30, 0});
        const Picture plain = Draw();
        const float share = plain.Share(0, 0, kWidth, kHeight, isPink);
        EXPECT_GT(share, 0.01f);
        for (const Vec3& mirror : c.mirrors) {
            SCOPED_TRACE(::testing::Message() << mirror.x << " " << mirror.y << " " << mirror.z);
            shape->transform().SetLocalScale(2.5f * mirror);
            const Picture p = Draw();
            EXPECT_NEAR(p.Share(0, 0, kWidth, kHeight, isPink), share, 0.002f);
            EXPECT_LT(Distance(p.Mean(0, 0, kWidth, kHeight), plain.Mean(0, 0, kWidth, kHeight)), 0.002f);
        }
        GameObject::Destroy(shape);
        Draw();
    }

    // A flat plane facing away is not drawn unless its material is two-sided.
    const auto red = std::make_shared<Material>("Red", Vec4(1, 0, 0, 1));
    const auto isRed = [](const Vec3& c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; };
    Part(meshes::Plane({3, 3}), red, {-2.5f, 0, 0}, Vec3(1), {-90, 0, 0}); // facing the camera
    Part(meshes::Plane({3, 3}), red, {2.5f, 0, 0}, Vec3(1), {90, 0, 0});   // facing away
    Picture p = Draw();
    const float towardsShare = p.Share(0, 0, kWidth / 2, kHeight, isRed);
    EXPECT_GT(towardsShare, 0.05f);
    EXPECT_EQ(p.Share(kWidth / 2, 0, kWidth, kHeight, isRed), 0.0f);
    red->twoSided = true;
    p = Draw();
    EXPECT_NEAR(p.Share(kWidth / 2, 0, kWidth, kHeight, isRed), towardsShare, 0.01f);
}

TEST_F(RenderTest, GlEs30DrawsTheSamePicture) {
    // The phone build runs these shaders as GLSL ES 3.00; Mesa offers GL ES here too.
    TestScene s = BuildScene();
    s.ground->SetVector("_QOffset", kBend);
    s.ground->texture = "grass";
    const Picture core = Draw();

    std::string error;
    auto es = platform::OffscreenContext::Create(error, platform::GlApi::Es30);
    ASSERT_TRUE(es) << error;
    Picture other{kWidth, kHeight, {}};
    {
        auto target = platform::RenderTarget::Create(kWidth, kHeight, error);
        ASSERT_TRUE(target) << error;
        platform::GlRenderer renderer;
        ASSERT_TRUE(renderer.Init(error)) << error;
        target->Bind();
        renderer.Render(kWidth, kHeight);
        other.rgba = target->ReadPixels();
    }
    es.reset();
    context_->MakeCurrent();

    ASSERT_EQ(other.rgba.size(), core.rgba.size());
    int differing = 0;
    for (size_t i = 0; i < core.rgba.size(); ++i) differing += std::abs(core.rgba[i] - other.rgba[i]) > 3 ? 1 : 0;
    EXPECT_LT(differing, static_cast<int>(core.rgba.size() / 200)) << "GL ES picture differs from the desktop one";
    EXPECT_GT(other.Share(0, kHeight / 2, kWidth, kHeight, Greenish), 0.75f);
}

TEST_F(RenderTest, InstancesMergedOnTheCpuDrawTheSamePictureAsInstancing) {
    // Every case the vertex shader handles per instance: stretched, turned and mirrored posts,
    // textured and plain, a bent material, a non-indexed mesh, a two-sided see-through batch.
    TestScene s = BuildScene();
    auto bent = std::make_shared<Material>("Bent", Vec4(0.9f, 0.5f, 0.2f, 1.0f));
    bent->SetVector("_QOffset", kBend);
    auto glass = std::make_shared<Material>("Glass", Vec4(0.3f, 0.5f, 1.0f, 0.5f));
    glass->twoSided = true;
    auto soup = std::make_shared<Mesh>(*meshes::Box({1, 1, 1}));
    std::vector<Vertex> corners;
    for (uint32_t i : soup->indices) corners.push_back(soup->vertices[i]);
    soup->vertices = corners;
    soup->indices.clear();
    for (int i = 0; i < 8; ++i) {
        const float f = static_cast<float>(i);
        Part(meshes::Sphere(), bent, {-6.0f + 1.7f * f, 3.0f, 30.0f + 20.0f * f}, {1.5f, 0.8f + 0.2f * f, 1.0f},
            {10.0f * f, 25.0f * f, 0});
        Part(meshes::Cylinder(), s.post, {i % 2 ? 7.0f : -7.0f, 1.5f, 12.0f + 9.0f * f},
            {i % 3 ? -1.0f : 1.0f, 3.0f, 1.2f}, {0, 30.0f * f, 0});
        Part(soup, s.ground, {3.0f - f, 0.8f, 8.0f + 6.0f * f}, {1.0f, 1.6f, 1.0f}, {0, 15.0f * f, 5.0f * f});
        Part(meshes::Box({1, 1, 1}), glass, {-3.0f + f, 5.0f, 15.0f + 5.0f * f}, {2, 2, 2}, {0, 20.0f * f, 0});
    }
    renderer_.detail.mergeVertices = 0;
    const Picture instanced = Draw();
    const platform::RenderStats one = stats_;
    EXPECT_EQ(one.merged, 0);
    renderer_.detail.mergeVertices = 100000;
    const Picture merged = Draw();
    Save("render_merged.png");
    EXPECT_GT(stats_.merged, 30);
    EXPECT_EQ(stats_.instances, one.instances);
    EXPECT_EQ(stats_.triangles, one.triangles);
    EXPECT_EQ(stats_.drawCalls, one.drawCalls);
    // The same sums in another order round differently in the last bit: a few edge pixels may flip.
    int off = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) off += Distance(instanced.At(x, y), merged.At(x, y)) > 0.02f ? 1 : 0;
    EXPECT_LT(off, kWidth * kHeight / 1000) << off << " pixels differ";
    EXPECT_LT(Distance(instanced.Mean(0, 0, kWidth, kHeight), merged.Mean(0, 0, kWidth, kHeight)), 0.002f);

    // A mesh above the limit keeps its instancing.
    renderer_.detail.mergeVertices = 8;
    Draw();
    EXPECT_EQ(stats_.merged, 0);
}

TEST_F(RenderTest, SeeThroughPanesBlendFarthestFirstWhateverTheSceneOrder) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    Part(meshes::Box({1, 1, 1}), std::make_shared<Material>("Backdrop", Vec4(0.05f, 0.05f, 0.05f, 1.0f)), {0, 0, 40},
         {60, 60, 1});
    const auto red = std::make_shared<Material>("Red glass", Vec4(1.0f, 0.1f, 0.1f, 0.5f));
    const auto blue = std::make_shared<Material>("Blue glass", Vec4(0.1f, 0.1f, 1.0f, 0.5f));
    // Two half see-through panes over the middle of the view, in scene order; the one drawn last
    // gives the middle pixel most of its colour.
    struct Case {
        const char* what;
        MaterialPtr first;
        float firstZ;
        MaterialPtr second;
        float secondZ;
        MaterialPtr onTop;
    };
    const Case cases[] = {
        {"the far pane later in the scene", red, 10, blue, 20, red},
        {"the far pane later in the scene, colours swapped", blue, 10, red, 20, blue},
        {"the far pane first in the scene", blue, 20, red, 10, red},
        {"both at one depth: scene order", red, 15, blue, 15, blue},
    };
    for (const Case& c : cases) {
        GameObject& a = Part(meshes::Box({6, 6, 0.2f}), c.first, {0, 0, c.firstZ}, Vec3(1));
        GameObject& b = Part(meshes::Box({6, 6, 0.2f}), c.second, {0, 0, c.secondZ}, Vec3(1));
        const Picture p = Draw();
        const Vec3 middle = p.Mean(kWidth / 2 - 4, kHeight / 2 - 4, kWidth / 2 + 4, kHeight / 2 + 4);
        const float topOverUnder = c.onTop == red ? middle.r - middle.b : middle.b - middle.r;
        EXPECT_GT(topOverUnder, 0.08f) << c.what << ": " << middle.r << " " << middle.g << " " << middle.b;
        a.SetActive(false);
        b.SetActive(false);
    }
}

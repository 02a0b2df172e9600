// Frame cost of the 3D pass on whatever GL the machine has (llvmpipe on a CI box): a track-like
// scene of ~600 objects in ~40 (mesh, material) batches, bent like the game, drawn at the default
// window size into an offscreen target. glFinish ends every frame, or the figure would only time
// command submission.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "tests/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Meshes.h"
#include "engine/render/Render.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/OffscreenContext.h"
#include "platform/sdl/RenderTarget.h"

namespace {

using namespace eng;

MeshRenderer& Place(const MeshPtr& mesh, const MaterialPtr& material, Vec3 at, Vec3 scale, float yaw) {
    GameObject& g = GameObject::Create("prop");
    g.transform().SetLocalPosition(at);
    g.transform().SetLocalScale(scale);
    g.transform().SetLocalEulerAngles({0, yaw, 0});
    auto& r = g.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = material;
    return r;
}

// 10 meshes x 4 materials x 15 objects along 600 units of three-lane track, every 30th with a
// blob shadow, plus three 200-long ground platforms (sliced for the bend) and the camera.
void BuildTrack() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 14, -26});
    cam.transform().SetLocalEulerAngles({15, 0, 0});
    cam.AddComponent<Camera>();

    const Vec4 bend(0, -0.002f, 0, 0);
    const auto material = [&](const char* name, Vec4 color, const char* texture) {
        auto m = std::make_shared<Material>(name, color);
        m->texture = texture;
        m->SetVector("_QOffset", bend);
        return m;
    };
    const MaterialPtr ground = material("ground", {0.45f, 0.78f, 0.35f, 1}, "grass");
    for (int i = 0; i < 3; ++i) Place(meshes::Box(Vec3(1)), ground, {0, -0.5f, 100.0f + 200.0f * i}, {40, 1, 200}, 0);

    const MeshPtr shapes[10] = {meshes::Box(Vec3(1)),
                                meshes::RoundedBox(Vec3(1), 0.15f),
                                meshes::Sphere(),
                                meshes::Cylinder(),
                                meshes::Cone(),
                                meshes::Capsule(2.0f),
                                meshes::TorusArc(1.0f, 0.25f, 180.0f),
                                meshes::Sphere(6, 8),
                                meshes::Cylinder(8),
                                meshes::RoundedBox({1, 0.5f, 1}, 0.1f)};
    const MaterialPtr looks[4] = {
        material("red", {0.92f, 0.2f, 0.22f, 1}, "dots"), material("wood", {0.8f, 0.6f, 0.4f, 1}, "wood"),
        material("leaf", {0.3f, 0.65f, 0.3f, 1}, "noise"), material("candy", {1, 0.5f, 0.75f, 1}, "stripes")};
    int n = 0;
    for (int copy = 0; copy < 15; ++copy)
        for (int s = 0; s < 10; ++s)
            for (int m = 0; m < 4; ++m, ++n) {
                const float lane = static_cast<float>(n % 5 - 2) * 8.0f;
                const float z = 10.0f + static_cast<float>(n) * 1.0f;
                auto& r = Place(shapes[s], looks[m], {lane, 2.0f, z}, Vec3(2.5f + 0.5f * static_cast<float>(m)),
                                static_cast<float>(n * 17));
                if (n % 30 == 0) r.gameObject().AddComponent<BlobShadow>();
            }
}

void BM_RenderTrack540x960(benchmark::State& state) {
    std::string error;
    auto context = platform::OffscreenContext::Create(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::ResetForTests();
    Log::SetEcho(false);
    BuildTrack();
    {
        auto target = platform::RenderTarget::Create(540, 960, error);
        platform::GlRenderer renderer;
        if (!target || !renderer.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        target->Bind();
        // Warm-up: uploads meshes and textures, grows the buffers, lets the driver compile its variants.
        for (int i = 0; i < 10; ++i) renderer.Render(540, 960);
        glFinish();
        const uint64_t allocsBefore = AllocationCount();
        for (auto _ : state) {
            renderer.Render(540, 960);
            glFinish();
        }
        const platform::RenderStats& st = renderer.stats();
        state.counters["allocs/frame"] =
            static_cast<double>(AllocationCount() - allocsBefore) /
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = st.drawCalls;
        state.counters["batches"] = st.batches;
        state.counters["instances"] = st.instances;
        state.counters["triangles"] = st.triangles;
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_RenderTrack540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

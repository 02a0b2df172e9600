// The run scene as the window draws it, at the default 540 x 960: 3D pass plus UI, into an
// offscreen framebuffer, with glFinish so software rendering is timed honestly. Beside it, the
// yardstick: each of the same frames with its mesh triangles baked (untimed) into one static
// buffer and drawn in one call, the UI over them. Both run the same fixed number of frames, so
// they draw the same triangles; the frame's cost over the yardstick's is what batching, state
// changes, the sky and the shadows add. The UI pass is also timed on its own. Run with
// LP_NUM_THREADS=2 to see a small machine's software rasteriser.
#include <benchmark/benchmark.h>
#include <ctime>
#include <epoxy/gl.h>

#include "bench/OffscreenRun.h"
#include "bench/OneDrawYardstick.h"
#include "tests/AllocationCounter.h"
#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameStatics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/OffscreenContext.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"

namespace {

constexpr int kWidth = OffscreenRun::kWidth, kHeight = OffscreenRun::kHeight;
constexpr int kWarmFrames = 10; // rendered before timing: shaders, mesh copies and buffers are made by then
constexpr int kTimedFrames = 400; // the same frames for the scene and its yardstick

// A run a second in, every renderer ready and warm, drawing into an offscreen target.
struct WindowScene : OffscreenRun {
    bool Open(std::string& error) {
        if (!OpenScene(error)) return false;
        for (int i = 0; i < 60 - kWarmFrames; ++i) eng::Engine::Frame(1.0 / 60.0);
        if (!OpenRenderers(error)) return false;
        target->Bind();
        for (int i = 0; i < kWarmFrames; ++i) Frame();
        return true;
    }
    platform::RenderStats Frame() {
        eng::Engine::Frame(1.0 / 60.0);
        const platform::RenderStats stats = scene->Render(kWidth, kHeight);
        ui->Draw({0, 0, kWidth, kHeight});
        glFinish();
        return stats;
    }
};

// CPU time of the calling thread: with llvmpipe rasterising on its own threads, what the main
// thread spends on a frame (the game, the renderers' gathering, the driver's vertex work) is the part
// that more cores cannot shorten.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void PerFrame(benchmark::State& state, const char* name, double total) {
    state.counters[name] = total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_GamePlayWindowFrame(benchmark::State& state) {
    std::string error;
    WindowScene w;
    if (!w.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double triangles = 0, drawCalls = 0, instances = 0;
    const uint64_t allocsBefore = AllocationCount();
    const double cpuBefore = ThreadCpuMs();
    for (auto _ : state) {
        const platform::RenderStats stats = w.Frame();
        triangles += stats.triangles;
        drawCalls += stats.drawCalls + w.ui->lastDrawCalls();
        instances += stats.instances;
    }
    PerFrame(state, "main_cpu_ms", ThreadCpuMs() - cpuBefore);
    PerFrame(state, "allocs/frame", static_cast<double>(AllocationCount() - allocsBefore));
    PerFrame(state, "triangles", triangles);
    PerFrame(state, "drawCalls", drawCalls);
    PerFrame(state, "instances", instances);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(eng::SceneManager::LiveObjectCount());
}
BENCHMARK(BM_GamePlayWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kTimedFrames);

// The frames of the benchmark above, each one's mesh triangles in one buffer and one draw.
void BM_GamePlayOneDrawFloor(benchmark::State& state) {
    std::string error;
    WindowScene w;
    OneDrawYardstick yardstick;
    if (!w.Open(error) || !yardstick.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double triangles = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Frame();
        triangles += yardstick.Bake(*w.scene);
        glFinish();
        state.ResumeTiming();
        const double cpuBefore = ThreadCpuMs();
        yardstick.Draw(*w.scene, kWidth, kHeight);
        w.ui->Draw({0, 0, kWidth, kHeight});
        glFinish();
        cpu += ThreadCpuMs() - cpuBefore;
    }
    PerFrame(state, "main_cpu_ms", cpu);
    PerFrame(state, "triangles", triangles);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePlayOneDrawFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kTimedFrames);

// The UI pass of the frames above on its own: the 3D view is drawn untimed first, so the UI
// blends over the same pixels it does in the game.
void BM_GamePlayUiPass(benchmark::State& state) {
    std::string error;
    WindowScene w;
    if (!w.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double quads = 0, drawCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Engine::Frame(1.0 / 60.0);
        w.scene->Render(kWidth, kHeight);
        glFinish();
        state.ResumeTiming();
        w.ui->Draw({0, 0, kWidth, kHeight});
        glFinish();
        quads += w.ui->lastQuadCount();
        drawCalls += w.ui->lastDrawCalls();
    }
    PerFrame(state, "quads", quads);
    PerFrame(state, "drawCalls", drawCalls);
}
BENCHMARK(BM_GamePlayUiPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kTimedFrames);

} // namespace

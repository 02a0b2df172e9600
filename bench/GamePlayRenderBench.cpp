// The run scene as the window draws it, at the default 540 x 960: 3D pass plus UI, into an
// offscreen framebuffer, with glFinish so software rendering is timed honestly.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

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
void BM_GamePlayWindowFrame(benchmark::State& state) {
    std::string error;
    auto context = platform::OffscreenContext::Create(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::Engine::ResetForTests();
    ResetGameStatics();
    eng::Log::SetEcho(false);
    eng::Audio::UseBackend(nullptr);
    eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
    RegisterScenes();
    eng::SceneManager::LoadSceneNow("Game Play");
    eng::Input::QueuePointerDown({360, 640});
    eng::Input::QueuePointerUp({360, 640});
    for (int i = 0; i < 60; ++i) eng::Engine::Frame(1.0 / 60.0);

    platform::GlRenderer scene;
    platform::TextRenderer text;
    if (!scene.Init(error) || !text.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::UiRenderer ui(text);
    if (!ui.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto target = platform::RenderTarget::Create(540, 960, error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    target->Bind();
    platform::RenderStats stats;
    for (auto _ : state) {
        eng::Engine::Frame(1.0 / 60.0);
        stats = scene.Render(540, 960);
        ui.Draw({0, 0, 540, 960});
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = stats.drawCalls + ui.lastDrawCalls();
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["objects"] = static_cast<double>(eng::SceneManager::LiveObjectCount());
    ui.Release();
    eng::SceneManager::Reset();
}
BENCHMARK(BM_GamePlayWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
} // namespace

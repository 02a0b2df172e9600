// Frame cost of the run scene and of the engine's timed calls.
#include <benchmark/benchmark.h>

#include "tests/AllocationCounter.h"
#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"
#include "game/core/GameStatics.h"
#include "game/core/PlayerCollisionDetector.h"
#include "game/core/PlayerScript.h"

namespace {
void FreshGame() {
    eng::Engine::ResetForTests();
    ResetGameStatics();
    eng::Log::SetEcho(false);
    eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
    RegisterScenes();
    eng::SceneManager::LoadSceneNow("Game Play");
}

// One frame of "Game Play" while the run is live (after a tap started it).
void BM_GamePlayFrame(benchmark::State& state) {
    FreshGame();
    // The runner passes through what she meets: the physics still finds every hit, but none ends
    // the run, so every measured frame is a live one on the full track.
    PlayerScript::instance->GetComponent<PlayerCollisionDetector>()->SetEnabled(false);
    eng::Input::QueuePointerDown({360, 640});
    eng::Input::QueuePointerUp({360, 640});
    for (int i = 0; i < 120; ++i) eng::Engine::Frame(1.0 / 60.0);
    const uint64_t allocsBefore = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        eng::Engine::Frame(1.0 / 60.0);
        ++frames;
    }
    if (eng::Time::timeScale() != 1.0f) state.SkipWithError("the run froze; the frames measured were not live");
    state.counters["objects"] = static_cast<double>(eng::SceneManager::LiveObjectCount());
    state.counters["allocs/frame"] = static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(frames);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_GamePlayFrame);

// "Game Play" from the load to the end of its first frame: the scene, its pools built to what the
// blocks can have out at once, and the first frame's start steps that lay the ring's blocks.
void BM_GamePlaySceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        eng::Engine::ResetForTests();
        ResetGameStatics();
        eng::Log::SetEcho(false);
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
        RegisterScenes();
        state.ResumeTiming();
        eng::SceneManager::LoadSceneNow("Game Play");
        eng::Engine::Frame(1.0 / 60.0);
    }
    state.counters["objects"] = static_cast<double>(eng::SceneManager::LiveObjectCount());
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMillisecond);

struct Target : eng::Behaviour {
    int fired = 0;
    Target() { Expose("Fire", &Target::Fire); }
    void Fire() { ++fired; }
};

// Schedule 10,000 calls by name at spread delays, then run frames until all have fired.
void BM_TimedCalls10k(benchmark::State& state) {
    eng::Engine::ResetForTests();
    eng::Log::SetEcho(false);
    auto& t = eng::GameObject::Create("target").AddComponent<Target>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) t.Invoke("Fire", static_cast<float>(i % 100) * 0.01f);
        while (eng::Scheduler::PendingCount() > 0) eng::Engine::Frame(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(t.fired);
    state.SetItemsProcessed(state.iterations() * 10000);
    eng::Engine::ResetForTests();
}
BENCHMARK(BM_TimedCalls10k)->Unit(benchmark::kMillisecond);
} // namespace

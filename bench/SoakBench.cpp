// The soak run: ten minutes of game time of "Game Play" on the full track at double the runner's
// forward speed, one frame of 1/60 s at a time, played by the same dump-reading bot as the long
// scenario tests. Only the engine's frame is timed and counted, not the bot's reading of the track.
// A hit the bot did not avoid is undone by the revive step, so every frame measured is a live one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/StateDump.h"
#include "tests/AllocationCounter.h"
#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameStatics.h"
#include "game/core/PlayerScript.h"
#include "tests/scenarios/InProcessBot.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
// The first two minutes are not counted: the pools and the power-up copies are built at the
// scene's load, but what grows to a bound as the run first meets it (an animation's clip history,
// a list's room) grows in them.
constexpr int kWarmMinutes = 2;
constexpr int kWarmFrames = kWarmMinutes * 60 * 60;

// Ten minutes of game time, or what MEADOW_SOAK_MINUTES asks (more than the two warm ones): a
// shorter run is for profiling under an instruction counter, where ten minutes take too long.
int SoakMinutes() {
    const char* asked = std::getenv("MEADOW_SOAK_MINUTES");
    if (!asked) return 10;
    const int minutes = std::atoi(asked);
    return minutes > kWarmMinutes ? minutes : 10;
}


// What the save-me panel's "continue" does, without the panel: the runner steps past what she hit.
void Revive() {
    if (auto* panel = GameManager::instance->rewadedVideoPanel.Get()) panel->SetActive(false);
    PlayerScript::instance->positionChange();
    eng::Time::SetTimeScale(1.0f);
}

void BM_GamePlaySoakDoubleSpeed(benchmark::State& state) {
    for (auto _ : state) {
        eng::Engine::ResetForTests();
        ResetGameStatics();
        eng::Log::SetEcho(false);
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
        // The powers last what a profile's store starts them at, as a player's would.
        for (const char* key : {"MagnetTime", "Booster", "DoubleCoins"}) eng::Prefs::SetFloat(key, 7.0f);
        // Seed 1, as a headless session's default: the run is the same whatever ran before it.
        eng::Random::Seed(1);
        RegisterScenes();
        eng::SceneManager::LoadSceneNow("Game Play");
        GameManager::instance->playerStartSpeed *= 2.0f; // read by the runner's start step
        eng::Input::QueuePointerDown({360, 640});
        eng::Input::QueuePointerUp({360, 640});

        const int minutes = SoakMinutes();
        const int frames = minutes * 60 * 60;
        bot::TrackBot bot;
        std::vector<double> micros;
        micros.reserve(static_cast<size_t>(frames));
        uint64_t warmAllocs = 0;
        int revives = 0;
        for (int i = 0; i < frames; ++i) {
            bot::SteerInProcess(bot);
            const uint64_t before = AllocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            eng::Engine::Frame(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            if (i >= kWarmFrames) {
                warmAllocs += AllocationCount() - before;
                micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
            if (eng::Time::timeScale() == 0.0f) {
                ++revives;
                Revive();
            }
        }
        const double distance = PlayerScript::instance->TrackZ();
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["worst_us"] = micros.back();
        state.counters["allocs/frame"] = static_cast<double>(warmAllocs) / static_cast<double>(micros.size());
        state.counters["revives"] = revives;
        state.counters["distance"] = distance;
        state.counters["objects"] = static_cast<double>(eng::SceneManager::LiveObjectCount());
        // The ride must really be at double speed: 100 units a second, give or take the revive
        // steps and flights.
        if (distance < 0.9 * 100.0 * 60.0 * minutes) state.SkipWithError("the runner did not run at double speed");
        eng::Engine::ResetForTests();
    }
}
BENCHMARK(BM_GamePlaySoakDoubleSpeed)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

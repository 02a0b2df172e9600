// A played run as the window draws it, at 540 x 960, frame by frame with glFinish, steered by the
// track bot (a hit it does not avoid is undone by the revive step, as in the soak run): the 3D
// straight into the view as before render scales (arg 0), through the scene pass at a fixed scale
// (arg = scale in percent) or in the dynamic mode (arg -1), whose controller is fed each frame's
// measured time. Reports the median, 99th percentile and worst frame, the share over 16.7 ms and
// the mean scale, and prints the scale and median frame of every ten seconds on standard error.
// For the weak-phone proxy run it under LP_NUM_THREADS=1; MEADOW_PLAYED_SECONDS sets the length
// (default 120). Beside it the frozen screens: process CPU time per frame, every thread counted.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "bench/OffscreenRun.h"
#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameStatics.h"
#include "game/core/MyGame.h"
#include "game/core/PlayerScript.h"
#include "game/ui/btns_manager_gp.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/OffscreenContext.h"
#include "platform/sdl/RenderScale.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/ScenePass.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/scenarios/InProcessBot.h"

namespace {

constexpr int kWidth = OffscreenRun::kWidth, kHeight = OffscreenRun::kHeight;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kReportEvery = 600; // frames: ten seconds of play

int PlayedSeconds() {
    const char* asked = std::getenv("MEADOW_PLAYED_SECONDS");
    const int seconds = asked ? std::atoi(asked) : 0;
    return seconds > 0 ? seconds : 120;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Revive() {
    if (auto* panel = GameManager::instance->rewadedVideoPanel.Get()) panel->SetActive(false);
    PlayerScript::instance->positionChange();
    eng::Time::SetTimeScale(1.0f);
}

// The run scene just started by a touch, with the window's renderers drawing offscreen.
struct PlayedView : OffscreenRun {
    platform::ScenePass pass;
    bool straight = false;

    bool Open(std::string& error) {
        const bool opened = OpenScene(error, [] {
            for (const char* key : {"MagnetTime", "Booster", "DoubleCoins"}) eng::Prefs::SetFloat(key, 7.0f);
            eng::Random::Seed(1);
        });
        return opened && OpenRenderers(error);
    }
    // One frame as the window makes it: the game's steps, the 3D, the UI, finished.
    platform::RenderStats Frame() {
        eng::Engine::Frame(kFrame);
        target->Bind();
        const eng::Rect view{0, 0, kWidth, kHeight};
        platform::RenderStats stats;
        if (straight) {
            stats = scene->Render(kWidth, kHeight);
            ui->Draw(view);
        } else {
            ui->Prepare(view);
            stats = pass.Draw(*scene, view, target->framebuffer(), ui->coversView());
            ui->Draw(view);
        }
        glFinish();
        return stats;
    }
    ~PlayedView() { pass.Release(); }
};

double At(std::vector<double> v, double share) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())))];
}

void BM_GamePlayPlayedRun(benchmark::State& state) {
    const int arg = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string error;
        PlayedView w;
        if (!w.Open(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        w.straight = arg == 0;
        std::optional<platform::RenderScaleController> dynamic;
        if (arg < 0) dynamic.emplace(kBudgetMs, 1.0f);
        else if (arg > 0) w.pass.SetScale(static_cast<float>(arg) / 100.0f);
        bot::TrackBot bot;
        const int frames = PlayedSeconds() * 60;
        std::vector<double> ms, slice;
        ms.reserve(static_cast<size_t>(frames));
        double scaleSum = 0.0, sliceScale = 0.0;
        int revives = 0;
        for (int i = 0; i < frames; ++i) {
            bot::SteerInProcess(bot);
            const float scale = w.straight ? 1.0f : w.pass.scale();
            const auto t0 = std::chrono::steady_clock::now();
            w.Frame();
            const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (dynamic) w.pass.SetScale(dynamic->AddFrame(frameMs));
            ms.push_back(frameMs);
            slice.push_back(frameMs);
            scaleSum += scale;
            sliceScale += scale;
            if (static_cast<int>(slice.size()) == kReportEvery) {
                std::fprintf(stderr, "  %4d s: scale %.3f, median %.1f ms, p99 %.1f ms\n", (i + 1) / 60,
                             sliceScale / kReportEvery, At(slice, 0.5), At(slice, 0.99));
                slice.clear();
                sliceScale = 0.0;
            }
            if (eng::Time::timeScale() == 0.0f) {
                ++revives;
                Revive();
            }
        }
        const auto over = std::count_if(ms.begin(), ms.end(), [](double m) { return m > kBudgetMs; });
        state.counters["median_ms"] = At(ms, 0.5);
        state.counters["p99_ms"] = At(ms, 0.99);
        state.counters["worst_ms"] = At(ms, 1.0);
        state.counters["over16.7ms_%"] = 100.0 * static_cast<double>(over) / static_cast<double>(ms.size());
        state.counters["mean_scale"] = scaleSum / static_cast<double>(ms.size());
        state.counters["scale_changes"] = dynamic ? dynamic->changes() : 0;
        state.counters["revives"] = revives;
    }
}
BENCHMARK(BM_GamePlayPlayedRun)->Arg(0)->Arg(100)->Arg(75)->Arg(-1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frozen screens a second into a run: pause (arg 0), save-me (1) and game over (2), their
// frames' game steps, UI and whatever of the 3D must be drawn, drawn straight (second arg 0) or
// through the pass that reuses its picture (1), every thread's CPU time counted. cores_at_60fps
// is that time per frame times 60; reused the share of frames that drew no 3D.
void BM_GamePlayFrozenFrame(benchmark::State& state) {
    std::string error;
    PlayedView w;
    if (!w.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    w.straight = state.range(1) == 0;
    for (int i = 0; i < 60; ++i) w.Frame();
    const int screen = static_cast<int>(state.range(0));
    if (screen == 0) eng::Input::QueueKeyDown(eng::Key::Pause);
    else GameManager::instance->GameIsOver();
    for (int i = 0; i < 10; ++i) w.Frame();
    if (screen == 2) {
        // NO on the save-me panel; the game-over screen comes a second later.
        if (auto* buttons = eng::GameObject::FindObjectOfType<btns_manager_gp>()) buttons->CancelBtn();
        for (int i = 0; i < 120; ++i) w.Frame();
        if (MyGame::gameState != MyGame::GameState::GameOver) {
            state.SkipWithError("the run did not end");
            return;
        }
    } else if (eng::Time::timeScale() != 0.0f) {
        state.SkipWithError("the run did not freeze");
        return;
    }
    double reused = 0;
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) reused += w.Frame().reused ? 1 : 0;
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double cpuMs = (ProcessCpuSeconds() - cpu0) * 1000.0 / frames;
    state.counters["cpu_ms/frame"] = cpuMs;
    state.counters["cores_at_60fps"] = cpuMs * 60.0 / 1000.0;
    state.counters["reused"] = reused / frames;
}
BENCHMARK(BM_GamePlayFrozenFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"screen", "pass"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

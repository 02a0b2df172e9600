// A played session as the window plays it, from launch to the menu again: the splash, the main
// menu and its consent popup, a run to its fatal hit, the save-me video and its revive, the second
// fatal hit declined, the game-over screen, back to the menu and into a second run. Every frame is
// the window's: the engine's frame with the 3D pass and the UI drawn into an offscreen target at
// 540 x 960 (glFinish, so software GL is timed honestly), SDL_mixer on SDL's dummy driver, the house
// ads. It prints the worst frames and where each happened (scene, run state, the script line that
// ran it); the goal is no frame over 33 ms after the first.
//
// Run it alone (it is one long iteration): meadow_bench --benchmark_filter=PlayedSession
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/ScriptInterpreter.h"
#include "content/audio/SoundBank.h"
#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/services/AdsSdk.h"
#include "engine/time/Time.h"
#include "game/ads/HouseAdsSdk.h"
#include "game/core/GameStatics.h"
#include "game/core/MyGame.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/OffscreenContext.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr double kHitchMs = 33.0;

// A new player's session. The runner, left alone in the middle lane, meets her first fatal item
// within three seconds of the first touch and the next within twenty after the revive.
constexpr const char* kSession = R"(wait 8.5
click AccetptButton
wait 0.5
click GameStart
wait 0.5
tap 360 640
wait 3
click SaveMe_Video
wait 1
ads reward
ads close
wait 20
click CancelBtn
wait 2
click MainMenuButtonClicked
wait 2
click GameStart
wait 2
)";

struct FrameRecord {
    double ms = 0, renderMs = 0;
    int64_t frame = 0;
    int line = 0;
    std::string scene;
    int gameState = 0;
    float timeScale = 1;
};

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string LineText(const std::vector<std::string>& lines, int line) {
    return line >= 1 && line <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line - 1)] : "";
}

void BM_PlayedSessionWorstFrame(benchmark::State& state) {
    std::string error;
    auto context = platform::OffscreenContext::Create(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        // Launch, as WindowedRunner::Open does it, in the same order.
        const auto launch = Clock::now();
        eng::Engine::ResetForTests();
        ResetGameStatics();
        eng::Log::SetEcho(false);
        // A profile file of its own, as the window keeps one: its commits are part of the frames.
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("meadow-session-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (std::string inUse; !HeadlessRunner::UsePrefs((dir / "profile.sqlite3").string(), inUse)) {
            state.SkipWithError(inUse.c_str());
            return;
        }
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
        auto target = platform::RenderTarget::Create(kWidth, kHeight, error);
        if (!target) {
            state.SkipWithError(error.c_str());
            return;
        }
        target->Bind();
        auto audio = std::make_shared<platform::SdlAudio>();
        if (!audio->Open(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        eng::Audio::UseBackend(audio);
        auto ads = std::make_shared<HouseAdsSdk>();
        eng::AdsSdk::Use(ads);
        SoundBank::StartMaking();
        RegisterScenes();
        HeadlessRunner::BeginSession(1, "Linux");
        HouseAdsSdk::BuildView();

        double renderMs = 0;
        eng::Engine::SetRenderHook([&] {
            const auto t = Clock::now();
            scene.Render(kWidth, kHeight);
            ui.Draw({0, 0, kWidth, kHeight});
            glFinish();
            renderMs = MsSince(t);
        });
        const double launchMs = MsSince(launch);

        std::vector<FrameRecord> frames;
        int line = 0;
        ScriptHooks hooks;
        hooks.frame = [&](double seconds) {
            const auto t = Clock::now();
            eng::Engine::Frame(seconds);
            FrameRecord r;
            r.ms = MsSince(t);
            r.renderMs = renderMs;
            r.frame = static_cast<int64_t>(frames.size());
            r.line = line;
            r.scene = eng::SceneManager::ActiveSceneName();
            r.gameState = static_cast<int>(MyGame::gameState);
            r.timeScale = eng::Time::timeScale();
            frames.push_back(std::move(r));
        };
        std::ostringstream out, err;
        ScriptInterpreter interpreter(1.0 / 60.0, out, err, *ads, hooks);
        std::vector<std::string> lines;
        std::istringstream script(kSession);
        for (std::string l; std::getline(script, l);) lines.push_back(l);
        bool failed = false;
        for (size_t i = 0; i < lines.size() && !failed; ++i) {
            line = static_cast<int>(i + 1);
            try {
                interpreter.RunLine(lines[i], line);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "session script, line %d (%s): %s\n", line, lines[i].c_str(), e.what());
                failed = true;
            }
        }
        eng::Engine::SetRenderHook(nullptr);
        HeadlessRunner::EndSession();
        eng::Audio::UseBackend(nullptr);
        audio->Close();
        eng::AdsSdk::Use(nullptr);
        std::filesystem::remove_all(dir);
        if (failed) {
            state.SkipWithError("the session script failed");
            return;
        }

        // Frame 0 is the launch's first frame, which the goal leaves out.
        std::vector<const FrameRecord*> byCost;
        for (const auto& f : frames)
            if (f.frame > 0) byCost.push_back(&f);
        std::sort(byCost.begin(), byCost.end(), [](auto* a, auto* b) { return a->ms > b->ms; });
        std::vector<double> ms;
        for (const auto* f : byCost) ms.push_back(f->ms);
        std::sort(ms.begin(), ms.end());
        const auto pct = [&](double p) { return ms.empty() ? 0.0 : ms[static_cast<size_t>(p * (ms.size() - 1))]; };
        const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > kHitchMs; });

        std::printf("launch to the first frame's start: %.1f ms; first frame: %.1f ms\n", launchMs,
                    frames.empty() ? 0.0 : frames[0].ms);
        std::printf("%zu frames after the first: median %.1f ms, p99 %.1f ms, %ld over %.0f ms\n", ms.size(), pct(0.5),
                    pct(0.99), static_cast<long>(over), kHitchMs);
        std::printf("worst frames (total ms = engine frame incl. render; render = 3D + UI + glFinish):\n");
        for (size_t i = 0; i < std::min<size_t>(8, byCost.size()); ++i) {
            const FrameRecord& f = *byCost[i];
            std::printf("  %6.1f ms (render %5.1f) frame %5ld  scene \"%s\"  gameState %d  line %d: %s\n", f.ms,
                        f.renderMs, static_cast<long>(f.frame), f.scene.c_str(), f.gameState, f.line,
                        LineText(lines, f.line).c_str());
        }
        // The moments the goal names: each scene's arrival, each change of the run's state or the
        // time scale (the fatal hit freezes it), and the two frames after each.
        std::printf("frames at each change of scene, run state or time scale (this frame and the next two):\n");
        for (size_t i = 1; i < frames.size(); ++i) {
            const FrameRecord& a = frames[i - 1];
            const FrameRecord& b = frames[i];
            if (a.scene == b.scene && a.gameState == b.gameState && a.timeScale == b.timeScale) continue;
            // A scene loads at the end of the first frame that reports it; the next one draws it first.
            std::printf("  frame %5zu  %-10s gameState %d timeScale %.0f:", i, b.scene.c_str(), b.gameState, b.timeScale);
            for (size_t j = i - 1; j < std::min(frames.size(), i + 3); ++j)
                std::printf("  %5.1f (render %4.1f)", frames[j].ms, frames[j].renderMs);
            std::printf("\n");
        }
        std::fflush(stdout);
        if (!byCost.empty()) {
            state.counters["worst_ms"] = byCost.front()->ms;
            state.counters["worst_frame"] = static_cast<double>(byCost.front()->frame);
        }
        state.counters["median_ms"] = pct(0.5);
        state.counters["p99_ms"] = pct(0.99);
        state.counters["over_33ms"] = static_cast<double>(over);
    }
}
BENCHMARK(BM_PlayedSessionWorstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

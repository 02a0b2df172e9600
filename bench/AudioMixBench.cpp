// The mixer through a long played session: the track bot plays runs of "Game Play" one after
// another (a new run whenever it is caught) and every frame's sound is mixed as the window would.
// Only the mixing is timed; the counters say how often the summed voices went over the limiter's
// ceiling and over full scale (what a 16-bit sum would have cut off), and that the output never did.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameStatics.h"
#include "tests/content/audio/PlayedSession.h"

namespace {
// Five minutes of play, or what MEADOW_MIX_MINUTES asks.
double SessionMinutes() {
    const char* asked = std::getenv("MEADOW_MIX_MINUTES");
    const double minutes = asked ? std::atof(asked) : 0.0;
    return minutes > 0 ? minutes : 5.0;
}

void BM_MixPlayedSession(benchmark::State& state) {
    for (auto _ : state) {
        eng::Engine::ResetForTests();
        ResetGameStatics();
        eng::Log::SetEcho(false);
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
        RegisterScenes();
        const double minutes = SessionMinutes();
        const audiotest::Session s = audiotest::PlaySession(minutes * 60.0, false);
        const auto db = [](float v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; };
        state.SetIterationTime(s.mixSeconds);
        state.counters["mix_us_per_audio_s"] = 1e6 * s.mixSeconds / (minutes * 60.0);
        state.counters["runs"] = s.runs;
        state.counters["over_ceiling"] = static_cast<double>(s.stats.overCeiling);
        state.counters["sum_at_full_scale"] = static_cast<double>(s.stats.overFullScale);
        state.counters["clipped"] = static_cast<double>(s.stats.clipped);
        state.counters["sum_peak_dBFS"] = db(s.stats.sumPeak);
        state.counters["peak_dBFS"] = db(s.stats.peak);
        if (s.stats.clipped > 0) state.SkipWithError("the mix reached full scale");
        eng::Engine::ResetForTests();
    }
}
BENCHMARK(BM_MixPlayedSession)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

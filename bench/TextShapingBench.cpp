// Cost of shaping the whole phrase table (every phrase in all nine languages, one line each) with
// raqm and with our own FriBidi + HarfBuzz shaper, over the same faces. Shaping runs when a text
// first shows or changes (layouts are cached), so this is what a language change costs.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "game/ui/LocalizedText.h"
#include "platform/sdl/TextRenderer.h"

namespace {

std::vector<std::string> PhraseTexts() {
    std::ifstream in(ShippedPhrasesPath());
    std::stringstream s;
    s << in.rdbuf();
    const auto doc = nlohmann::json::parse(s.str(), nullptr, false);
    std::vector<std::string> out;
    if (doc.is_discarded()) return out;
    for (const auto& [name, texts] : doc["phrases"].items())
        for (const auto& [language, text] : texts.items())
            if (text.is_string()) out.push_back(text.get<std::string>());
    return out;
}

void ShapePhraseTable(benchmark::State& state, platform::ShaperKind kind) {
    if (!platform::MakeTextShaper(kind)) {
        state.SkipWithError("this build has no such shaper");
        return;
    }
    eng::Log::SetEcho(false);
    platform::TextConfig config;
    config.shaper = kind;
    platform::TextRenderer text(config);
    std::string error;
    if (!text.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::string> texts = PhraseTexts();
    size_t glyphs = 0;
    for (auto _ : state) {
        for (const std::string& t : texts) {
            const platform::ShapedLine line = text.Shape(t, 40.0f);
            glyphs += line.glyphs.size();
            benchmark::DoNotOptimize(line.width);
        }
    }
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate);
}

void BM_ShapePhraseTableRaqm(benchmark::State& state) { ShapePhraseTable(state, platform::ShaperKind::Raqm); }
void BM_ShapePhraseTableHarfBuzz(benchmark::State& state) { ShapePhraseTable(state, platform::ShaperKind::HarfBuzz); }
BENCHMARK(BM_ShapePhraseTableRaqm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapePhraseTableHarfBuzz)->Unit(benchmark::kMillisecond);

} // namespace

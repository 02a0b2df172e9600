// Cost of the preference store on the frame: point reads, one frame's writes with their commit,
// and opening a filled file at start-up. The file store runs on a real file in the temp folder.
// Also the headless `dump`, whose prefs object grows with the store.
#include <benchmark/benchmark.h>

#include "app/StateDump.h"
#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

namespace {

constexpr int kKeys = 200;        // about what a profile holds
constexpr int kWritesPerFrame = 10;

class BenchFolder {
public:
    BenchFolder()
        : path_(std::filesystem::temp_directory_path() /
                fmt::format("meadow-prefs-bench-{}", static_cast<long>(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::string File() const { return (path_ / "profile.sqlite3").string(); }

private:
    std::filesystem::path path_;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(fmt::format("stats.key{}", i));
    return keys;
}

void Fill(const std::vector<std::string>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) eng::Prefs::SetInt(keys[i], static_cast<int32_t>(i));
    eng::Prefs::CommitFrame();
}

void ReadLoop(benchmark::State& state, const std::vector<std::string>& keys) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::Prefs::GetInt(keys[i], -1));
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void FrameLoop(benchmark::State& state, const std::vector<std::string>& keys) {
    int32_t v = 0;
    for (auto _ : state) {
        for (int w = 0; w < kWritesPerFrame; ++w)
            eng::Prefs::SetInt(keys[static_cast<size_t>((v + w * 17) % kKeys)], v);
        eng::Prefs::CommitFrame();
        ++v;
    }
    state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
}

void BM_PrefsGetInt_Memory(benchmark::State& state) {
    eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
    const auto keys = Keys();
    Fill(keys);
    ReadLoop(state, keys);
    eng::Prefs::Use(nullptr);
}
BENCHMARK(BM_PrefsGetInt_Memory);

void BM_PrefsGetInt_Sqlite(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const BenchFolder folder;
    eng::Prefs::Use(eng::SqlitePrefsStore::Open(folder.File()));
    const auto keys = Keys();
    Fill(keys);
    ReadLoop(state, keys);
    eng::Prefs::Use(nullptr);
}
BENCHMARK(BM_PrefsGetInt_Sqlite);

// Ten writes and the end-of-frame commit.
void BM_PrefsFrameWrites_Memory(benchmark::State& state) {
    eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
    const auto keys = Keys();
    Fill(keys);
    FrameLoop(state, keys);
    eng::Prefs::Use(nullptr);
}
BENCHMARK(BM_PrefsFrameWrites_Memory);

void BM_PrefsFrameWrites_Sqlite(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const BenchFolder folder;
    eng::Prefs::Use(eng::SqlitePrefsStore::Open(folder.File()));
    const auto keys = Keys();
    Fill(keys);
    FrameLoop(state, keys);
    eng::Prefs::Use(nullptr);
}
BENCHMARK(BM_PrefsFrameWrites_Sqlite)->Unit(benchmark::kMicrosecond);

// Start-up and quit: open a file holding a full profile, load it, and close it again.
void BM_PrefsOpen_Sqlite(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const BenchFolder folder;
    eng::Prefs::Use(eng::SqlitePrefsStore::Open(folder.File()));
    Fill(Keys());
    eng::Prefs::Use(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(eng::SqlitePrefsStore::Open(folder.File()));
}
BENCHMARK(BM_PrefsOpen_Sqlite)->Unit(benchmark::kMicrosecond);

// One `dump` line of a store holding state.range(0) keys, nothing else in the scene.
void BM_DumpLine_Prefs(benchmark::State& state) {
    eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
    const auto keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) eng::Prefs::SetInt(fmt::format("stats.key{}", i), i);
    for (auto _ : state) benchmark::DoNotOptimize(StateDump::CaptureLine());
    state.SetItemsProcessed(state.iterations() * keys);
    eng::Prefs::Use(nullptr);
}
BENCHMARK(BM_DumpLine_Prefs)->Arg(kKeys)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

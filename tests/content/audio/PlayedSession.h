// A played session heard through the real mixer: the "Game Play" scene on the shipped track, the
// track bot at the keys, one frame of 1/60 s at a time, and after each frame that frame's 735
// samples mixed from what the sources did. When the bot is caught the run plays out its end for a
// few seconds and a new run starts, as a player would tap "again". Seeded, so every session of
// the same length is the same sound. The caller has registered the scenes on a clean engine.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Mixer.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/scenarios/InProcessBot.h"

namespace audiotest {

struct Session {
    std::vector<float> mix; // kept when asked for
    eng::Mixer::Stats stats;
    std::map<std::string, int> plays; // clip name: plays and one-shots
    int runs = 0;
    double mixSeconds = 0; // wall time spent mixing
};

// Mixes like the window's backend does, and counts what played.
class CountingMixerBackend : public eng::MixerBackend {
public:
    using MixerBackend::MixerBackend;
    void OnEvent(const eng::AudioSource& source, const eng::AudioEvent& event, const eng::AudioClipPtr& clip) override {
        if ((event.kind == eng::AudioEventKind::Play || event.kind == eng::AudioEventKind::PlayOneShot) && clip)
            ++plays[clip->name];
        MixerBackend::OnEvent(source, event, clip);
    }
    std::map<std::string, int> plays;
};

inline Session PlaySession(double seconds, bool keepMix) {
    constexpr double kFrame = 1.0 / 60.0;
    constexpr size_t kSamplesPerFrame = eng::Mixer::kRate / 60;
    constexpr int kEndFrames = 6 * 60; // the caught run's save-me wait and game-over sound
    eng::Mixer mixer;
    auto backend = std::make_shared<CountingMixerBackend>(mixer);
    eng::Audio::UseBackend(backend);
    eng::Random::Seed(1);
    Session session;
    const auto startRun = [&] {
        eng::SceneManager::LoadSceneNow("Game Play");
        eng::Input::QueuePointerDown({360, 640});
        eng::Input::QueuePointerUp({360, 640});
        ++session.runs;
    };
    startRun();
    bot::TrackBot bot;
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    std::vector<float> frame(kSamplesPerFrame);
    if (keepMix) session.mix.reserve(static_cast<size_t>(frames) * kSamplesPerFrame);
    int caughtFor = 0;
    for (int i = 0; i < frames; ++i) {
        if (caughtFor == 0) bot::SteerInProcess(bot);
        eng::Engine::Frame(kFrame);
        const auto t0 = std::chrono::steady_clock::now();
        mixer.RenderFloat(frame.data(), frame.size());
        session.mixSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (keepMix) session.mix.insert(session.mix.end(), frame.begin(), frame.end());
        if (caughtFor > 0 || eng::Time::timeScale() == 0.0f) {
            if (++caughtFor < kEndFrames) continue;
            caughtFor = 0;
            eng::Time::SetTimeScale(1.0f);
            bot = bot::TrackBot();
            startRun();
        }
    }
    session.stats = mixer.stats();
    session.plays = backend->plays;
    eng::Audio::UseBackend(nullptr);
    return session;
}

} // namespace audiotest

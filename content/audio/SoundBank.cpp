#include "content/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

// One clip to synthesise: `seconds` of a signal f(t) (-1..1) with a short fade-in and an exponential
// decay. Made in slices (Step), so the work can be shared out: every sample depends on its index
// alone, so the clip is the same whoever makes which slice.
struct Job {
    std::shared_ptr<eng::AudioClip> clip;
    float seconds = 0, decay = 0;
    std::function<float(float)> f;
    size_t next = 0;

    bool done() const { return next >= clip->samples.size(); }
    // Makes up to `count` more samples; returns how many it made.
    size_t Step(size_t count) {
        const size_t end = std::min(clip->samples.size(), next + count);
        for (size_t i = next; i < end; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float attack = std::min(1.0f, t / 0.004f);
            const float release = std::min(1.0f, (seconds - t) / 0.01f);
            const float env = attack * release * (decay > 0 ? std::exp(-t * decay) : 1.0f);
            const float v = std::clamp(f(t) * env, -1.0f, 1.0f);
            clip->samples[i] = static_cast<int16_t>(v * 28000.0f);
        }
        const size_t made = end - next;
        next = end;
        return made;
    }
};

eng::AudioClipPtr Render(std::vector<Job>& jobs, const char* name, float seconds, float decay, std::function<float(float)> f) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples.resize(static_cast<size_t>(seconds * kRate));
    jobs.push_back({clip, seconds, decay, std::move(f)});
    return clip;
}

float Sine(float hz, float t) { return std::sin(2.0f * kPi * hz * t); }
float Square(float hz, float t) { return Sine(hz, t) >= 0 ? 0.6f : -0.6f; }
float Tri(float hz, float t) {
    const float p = std::fmod(hz * t, 1.0f);
    return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}
// A deterministic noise source (no global random state is touched).
float Noise(float t) {
    uint32_t x = static_cast<uint32_t>(t * kRate) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>(x & 0xffff) / 32768.0f - 1.0f;
}
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

eng::AudioClipPtr Music(std::vector<Job>& jobs) {
    // A cheerful eight-bar loop in C major at 132 bpm: bass on the beat, a plucked melody on top.
    const float beat = 60.0f / 132.0f;
    const int melody[32] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 3, 0, 3, 5, 7, 8, 12, 15, 12, 10, 8, 7, 5, 3, 7, 10, 12, 15, 12, 10, 7};
    const int bass[8] = {-21, -16, -19, -14, -21, -16, -14, -19};
    const float length = 32 * beat;
    return Render(jobs, "music_meadow", length, 0.0f, [=](float t) {
        const int step = static_cast<int>(t / beat) % 32;
        const float inStep = std::fmod(t, beat);
        const float pluck = std::exp(-inStep * 7.0f);
        const float lead = Tri(Note(melody[step] - 9), t) * 0.35f * pluck;
        const int bar = static_cast<int>(t / (4 * beat)) % 8;
        const float bassEnv = std::exp(-inStep * 3.0f);
        const float b = Sine(Note(bass[bar]), t) * 0.45f * bassEnv;
        const float hat = (step % 2 == 1) ? Noise(t) * 0.06f * std::exp(-inStep * 40.0f) : 0.0f;
        return lead + b + hat;
    });
}
eng::AudioClipPtr MenuMusic(std::vector<Job>& jobs) {
    // A slow four-bar lullaby in F major at 84 bpm: soft sine chords held under a music-box melody.
    const float beat = 60.0f / 84.0f;
    const int melody[16] = {8, 12, 15, 12, 10, 13, 17, 13, 8, 12, 15, 20, 19, 15, 12, 10};
    const int chords[4][3] = {{-16, -12, -9}, {-14, -11, -7}, {-19, -16, -12}, {-21, -16, -12}};
    const float length = 16 * beat;
    return Render(jobs, "music_menu", length, 0.0f, [=](float t) {
        const int step = static_cast<int>(t / beat) % 16;
        const float inStep = std::fmod(t, beat);
        const float bell = Sine(Note(melody[step] - 9), t) * 0.22f * std::exp(-inStep * 3.5f);
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const float inBar = std::fmod(t, 4 * beat);
        const float swell = std::min(1.0f, inBar / 0.4f) * std::min(1.0f, (4 * beat - inBar) / 0.4f);
        float pad = 0.0f;
        for (int n : chords[bar]) pad += Sine(Note(n), t);
        return bell + pad * 0.08f * swell;
    });
}
// The bank and the work left to make it. Clips are handed out only once every job is done, so
// nobody reads samples that are still being written.
struct Maker {
    std::mutex mutex;
    SoundBank bank;
    std::vector<Job> jobs; // in the order they are made: the effects, then the menu's loop, then the run's
    size_t current = 0;
    std::atomic<bool> done{false};
    std::thread worker;

    Maker() {
        SoundBank& b = bank;
        b.jump = Render(jobs, "sfx_jump", 0.25f, 6.0f, [](float t) { return Square(300.0f + 900.0f * t, t) * 0.5f; });
        b.coin = Render(jobs, "sfx_coin", 0.22f, 9.0f, [](float t) { return Sine(t < 0.06f ? 988.0f : 1319.0f, t) * 0.7f; });
        b.candy = Render(jobs, "sfx_candy", 0.3f, 7.0f, [](float t) { return (Sine(784.0f, t) + Sine(1175.0f, t)) * 0.4f; });
        b.powerUp = Render(jobs, "sfx_powerup", 0.6f, 3.0f, [](float t) { return Tri(440.0f * std::pow(2.0f, t * 4.0f), t) * 0.6f; });
        b.gameOver = Render(jobs, "sfx_gameover", 1.2f, 1.5f, [](float t) { return Square(392.0f * std::pow(0.5f, t), t) * 0.5f; });
        b.click = Render(jobs, "sfx_click", 0.06f, 40.0f, [](float t) { return Sine(1800.0f, t) * 0.6f + Noise(t) * 0.2f; });
        b.mushroom = Render(jobs, "sfx_boing", 0.45f, 4.0f, [](float t) { return Sine(180.0f + 120.0f * std::sin(t * 30.0f), t) * 0.8f; });
        b.plantGrow = Render(jobs, "sfx_grow", 0.5f, 3.0f, [](float t) { return Tri(300.0f + 600.0f * t, t) * 0.5f + Noise(t) * 0.05f; });
        b.whop = Render(jobs, "sfx_whop", 0.2f, 12.0f, [](float t) { return Noise(t) * 0.6f + Sine(120.0f, t) * 0.4f; });
        // Short and low beside the crash, so a brush with a flank never sounds like the end of the run.
        b.bump = Render(jobs, "sfx_bump", 0.12f, 28.0f, [](float t) { return Sine(210.0f - 400.0f * t, t) * 0.8f + Noise(t) * 0.15f; });
        b.menuMusic = MenuMusic(jobs);
        b.music = Music(jobs);
    }
    ~Maker() {
        if (worker.joinable()) worker.join();
    }
    // Makes up to `samples` more under the lock; false once everything is made.
    bool Step(size_t samples) {
        std::lock_guard lock(mutex);
        while (samples > 0 && current < jobs.size()) {
            samples -= jobs[current].Step(samples);
            if (jobs[current].done()) jobs[current++].f = nullptr;
        }
        if (current < jobs.size()) return true;
        done.store(true, std::memory_order_release);
        return false;
    }
};

// A slice small enough that whoever waits on the lock waits well under a millisecond.
constexpr size_t kSliceSamples = 4096;

Maker& TheMaker() {
    static Maker maker;
    return maker;
}
} // namespace

void SoundBank::StartMaking() {
#if !defined(__EMSCRIPTEN__)
    static std::once_flag once;
    std::call_once(once, [] {
        Maker& m = TheMaker();
        m.worker = std::thread([&m] {
            while (m.Step(kSliceSamples)) {
            }
        });
    });
#else
    TheMaker();
#endif
}

void SoundBank::MakeSome(size_t samples) {
    if (!TheMaker().done.load(std::memory_order_acquire)) TheMaker().Step(samples);
}

SoundBank SoundBank::MakeHere(size_t sliceSamples) {
    Maker m;
    while (m.Step(std::max<size_t>(sliceSamples, 1))) {
    }
    return m.bank;
}

bool SoundBank::Ready() { return TheMaker().done.load(std::memory_order_acquire); }

const SoundBank& SoundBank::Get() {
    Maker& m = TheMaker();
    // Whatever is left is made here: the bank is the same, only later.
    while (!m.done.load(std::memory_order_acquire)) m.Step(kSliceSamples * 16);
    return m.bank;
}

#include "content/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include "content/audio/Oscillators.h"

namespace {
constexpr int kRate = 44100;
constexpr double kPi = std::numbers::pi;
constexpr double kLn2 = std::numbers::ln2;

// One clip to synthesise: `seconds` of a signal f(t) (about -1..1) with a short fade-in and an
// exponential decay, scaled by the clip's level. Made in slices (Step), so the work can be shared
// out: every sample depends on its index alone, so the clip is the same whoever makes which slice.
struct Job {
    std::shared_ptr<eng::AudioClip> clip;
    double seconds = 0, decay = 0, gain = 1;
    std::function<double(double)> f;
    size_t next = 0;

    bool done() const { return next >= clip->samples.size(); }
    // Makes up to `count` more samples; returns how many it made.
    size_t Step(size_t count) {
        const size_t end = std::min(clip->samples.size(), next + count);
        for (size_t i = next; i < end; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (seconds - t) / 0.01);
            const double env = attack * release * (decay > 0 ? std::exp(-t * decay) : 1.0);
            // The levels keep every clip well under full scale; the clamp only guards the cast.
            const double v = std::clamp(f(t) * env * gain, -1.0, 1.0);
            clip->samples[i] = static_cast<int16_t>(std::lround(v * 32767.0));
        }
        const size_t made = end - next;
        next = end;
        return made;
    }
};

// `levelDb` stages the clip against the others: the music loops at -18 LUFS integrated, each
// effect's loudest 400 ms where its role puts it (see the bank below).
eng::AudioClipPtr Render(std::vector<Job>& jobs, const char* name, double seconds, double decay, double levelDb,
                         std::function<double(double)> f) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples.resize(static_cast<size_t>(seconds * kRate));
    jobs.push_back({clip, seconds, decay, std::pow(10.0, levelDb / 20.0), std::move(f)});
    return clip;
}

// Waves by their phase in cycles; the edged ones also take the frequency of the moment, which
// picks how many partials fit under the band edge.
double SineAt(double cycles) { return std::sin(2.0 * kPi * (cycles - std::floor(cycles))); }
double Sine(double hz, double t) { return SineAt(hz * t); }
double SquareAt(double cycles, double hz) { return 0.6 * synth::Square(cycles, hz, kRate); }
double TriAt(double cycles, double hz) { return synth::Triangle(cycles, hz, kRate); }
// A deterministic noise source (no global random state is touched): one value per sample, so it
// holds nothing above half the rate.
double Noise(double t) {
    uint32_t x = static_cast<uint32_t>(std::lround(t * kRate)) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>(x & 0xffff) / 32768.0f - 1.0f;
}
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A note's envelope that starts where the last note's left off and rises to `env` over `rise`
// seconds: a new note re-attacks without a step in the wave (a step is a click).
double Reattack(double env, double inStep, double lastEnd, double rise) {
    const double r = std::min(1.0, inStep / rise);
    return lastEnd + (env - lastEnd) * r;
}

// The phase (in cycles) of a line of notes, `hz[i]` held for one step each: each note picks up
// the phase where the last one left it, so a change of note never breaks the wave.
struct NoteLine {
    std::vector<double> hz, startCycles;
    double step = 0;
    NoteLine(std::vector<double> notes, double stepSeconds) : hz(std::move(notes)), step(stepSeconds) {
        double cycles = 0;
        for (double f : hz) {
            startCycles.push_back(cycles);
            cycles += f * step;
        }
    }
    size_t Index(double t) const { return static_cast<size_t>(t / step) % hz.size(); }
    double Cycles(double t) const {
        const size_t i = Index(t);
        return startCycles[i] + hz[i] * std::fmod(t, step);
    }
};

eng::AudioClipPtr Music(std::vector<Job>& jobs) {
    // A cheerful eight-bar loop in C major at 132 bpm: bass on the beat, a plucked melody on top.
    const double beat = 60.0 / 132.0;
    const int melody[32] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 3, 0, 3, 5, 7, 8, 12, 15, 12, 10, 8, 7, 5, 3, 7, 10, 12, 15, 12, 10, 7};
    const int bass[8] = {-21, -16, -19, -14, -21, -16, -14, -19};
    std::vector<double> leadHz, bassHz;
    for (int m : melody) leadHz.push_back(Note(m - 9));
    for (int b : bass) bassHz.push_back(Note(b));
    const NoteLine lead(leadHz, beat), low(bassHz, 4 * beat);
    const double length = 32 * beat;
    return Render(jobs, "music_meadow", length, 0.0, -3.02, [=](double t) {
        const size_t step = lead.Index(t);
        const double inStep = std::fmod(t, beat);
        const double pluck = Reattack(std::exp(-inStep * 7.0), inStep, std::exp(-beat * 7.0), 0.002);
        const double tone = TriAt(lead.Cycles(t), lead.hz[step]) * 0.35 * pluck;
        const double bassEnv = Reattack(std::exp(-inStep * 3.0), inStep, std::exp(-beat * 3.0), 0.004);
        const double b = SineAt(low.Cycles(t)) * 0.45 * bassEnv;
        const double hat = (step % 2 == 1) ? Noise(t) * 0.06 * std::exp(-inStep * 40.0) * std::min(1.0, inStep / 0.001) : 0.0;
        return tone + b + hat;
    });
}
eng::AudioClipPtr MenuMusic(std::vector<Job>& jobs) {
    // A slow four-bar lullaby in F major at 84 bpm: soft sine chords held under a music-box melody.
    const double beat = 60.0 / 84.0;
    const int melody[16] = {8, 12, 15, 12, 10, 13, 17, 13, 8, 12, 15, 20, 19, 15, 12, 10};
    const int chords[4][3] = {{-16, -12, -9}, {-14, -11, -7}, {-19, -16, -12}, {-21, -16, -12}};
    std::vector<double> bellHz;
    for (int m : melody) bellHz.push_back(Note(m - 9));
    const NoteLine bells(bellHz, beat);
    double chordHz[4][3];
    for (int c = 0; c < 4; ++c)
        for (int n = 0; n < 3; ++n) chordHz[c][n] = Note(chords[c][n]);
    const double length = 16 * beat;
    return Render(jobs, "music_menu", length, 0.0, 1.78, [=](double t) {
        const double inStep = std::fmod(t, beat);
        const double bellEnv = Reattack(std::exp(-inStep * 3.5), inStep, std::exp(-beat * 3.5), 0.002);
        const double bell = SineAt(bells.Cycles(t)) * 0.22 * bellEnv;
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const double inBar = std::fmod(t, 4 * beat);
        // The chord changes where its swell is at zero, so the new notes start from silence.
        const double swell = std::min(1.0, inBar / 0.4) * std::min(1.0, (4 * beat - inBar) / 0.4);
        double pad = 0.0;
        for (double hz : chordHz[bar]) pad += Sine(hz, t);
        return bell + pad * 0.08 * swell;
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
        // The levels, by the loudest 400 ms of each (the clip's own length when shorter), against
        // the music's -18 LUFS: what answers the player's own moves and pick-ups (jump, coin,
        // candy, the mushroom's boing, the whop) at -17, one step over the music so it is heard
        // through it without jumping out; the power-up and the run's end, which matter most, at -16;
        // the plants growing by the track and the brush with a flank, background details, at -19;
        // the menu's click, a tick under the player's finger, at -21. A sweep's phase is the
        // integral of its pitch, so the edged waves get the pitch of the moment with it.
        b.jump = Render(jobs, "sfx_jump", 0.25, 6.0, -1.29, [](double t) {
            return SquareAt((300.0 + 900.0 * t) * t, 300.0 + 1800.0 * t) * 0.5;
        });
        // The second note picks up the first one's phase.
        b.coin = Render(jobs, "sfx_coin", 0.22, 9.0, -4.91, [](double t) {
            return SineAt(t < 0.06 ? 988.0 * t : 988.0 * 0.06 + 1319.0 * (t - 0.06)) * 0.7;
        });
        b.candy = Render(jobs, "sfx_candy", 0.3, 7.0, -2.62, [](double t) { return (Sine(784.0, t) + Sine(1175.0, t)) * 0.4; });
        b.powerUp = Render(jobs, "sfx_powerup", 0.6, 3.0, -2.78, [](double t) {
            const double rise = std::pow(2.0, t * 4.0);
            return TriAt(440.0 * rise * t, 440.0 * rise * (1.0 + 4.0 * kLn2 * t)) * 0.6;
        });
        b.gameOver = Render(jobs, "sfx_gameover", 1.2, 1.5, -2.86, [](double t) {
            const double fall = std::pow(0.5, t);
            return SquareAt(392.0 * fall * t, 392.0 * fall * (1.0 - kLn2 * t)) * 0.5;
        });
        b.click = Render(jobs, "sfx_click", 0.06, 40.0, -8.25, [](double t) { return Sine(1800.0, t) * 0.6 + Noise(t) * 0.2; });
        b.mushroom = Render(jobs, "sfx_boing", 0.45, 4.0, -5.61, [](double t) { return Sine(180.0 + 120.0 * std::sin(t * 30.0), t) * 0.8; });
        b.plantGrow = Render(jobs, "sfx_grow", 0.5, 3.0, -3.39, [](double t) {
            return TriAt((300.0 + 600.0 * t) * t, 300.0 + 1200.0 * t) * 0.5 + Noise(t) * 0.05;
        });
        b.whop = Render(jobs, "sfx_whop", 0.2, 12.0, -4.65, [](double t) { return Noise(t) * 0.6 + Sine(120.0, t) * 0.4; });
        // Short and low beside the crash, so a brush with a flank never sounds like the end of the run.
        b.bump = Render(jobs, "sfx_bump", 0.12, 28.0, -4.42, [](double t) { return Sine(210.0 - 400.0 * t, t) * 0.8 + Noise(t) * 0.15; });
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

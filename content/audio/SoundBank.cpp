/*
 * Synthesises the game's sounds as 16-bit samples, so none are loaded from disk. Small oscillator
 * functions give a value for a frequency and a time; each sound combines them in a function of
 * time, which Render samples, shapes and stores as a clip. The two tunes use the same path but
 * look up their notes from the time. SoundBank::Get runs all of this on its first call and
 * afterwards returns the same bank.
 */
#include "content/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

// Renders `seconds` of a signal f(t) (-1..1) with a short fade-in and an exponential decay.
eng::AudioClipPtr Render(const char* name, float seconds, float decay, const std::function<float(float)>& f) {
    // The sample count drops any fraction: 0.25 s gives 11025 samples. Time stays below the full
    // length, so the release factor never turns negative.
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    const int n = static_cast<int>(seconds * kRate);
    clip->samples.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Both ends are ramped so that a clip doesn't click: up over 4 ms, and down over the last
        // 10 ms. A decay of 0 keeps the level flat between them, as the music needs.
        const float attack = std::min(1.0f, t / 0.004f);
        const float release = std::min(1.0f, (seconds - t) / 0.01f);
        const float env = attack * release * (decay > 0 ? std::exp(-t * decay) : 1.0f);
        // The clamp must come before the cast, since a mix above 1 could otherwise overflow 16
        // bits.
        const float v = std::clamp(f(t) * env, -1.0f, 1.0f);
        clip->samples[static_cast<size_t>(i)] = static_cast<int16_t>(v * 28000.0f);
    }
    return clip;
}

float Sine(float hz, float t) { return std::sin(2.0f * kPi * hz * t); }
float Square(float hz, float t) { return Sine(hz, t) >= 0 ? 0.6f : -0.6f; }
float Tri(float hz, float t) {
    // The phase p runs from 0 to 1 in each cycle: 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    const float p = std::fmod(hz * t, 1.0f);
    return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}
// A deterministic noise source (no global random state is touched).
float Noise(float t) {
    // Hashes the approximate sample index, so equal times give equal noise. The low 16 bits map to
    // -1 up to just under 1.
    uint32_t x = static_cast<uint32_t>(t * kRate) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>(x & 0xffff) / 32768.0f - 1.0f;
}
// Twelve semitones double the pitch: 0 is 440 Hz, 12 is 880 Hz and -9 about 262 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

eng::AudioClipPtr Music() {
    // A cheerful eight-bar loop in C major at 132 bpm: bass on the beat, a plucked melody on top.
    const float beat = 60.0f / 132.0f;
    const int melody[32] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 3, 0, 3, 5, 7, 8, 12, 15, 12, 10, 8, 7, 5, 3, 7, 10, 12, 15, 12, 10, 7};
    const int bass[8] = {-21, -16, -19, -14, -21, -16, -14, -19};
    const float length = 32 * beat;
    return Render("music_meadow", length, 0.0f, [=](float t) {
        // One melody note per beat; the remainder keeps the index inside the table if rounding
        // reaches 32. Pitch follows the whole clip's time, while the pluck restarts on each beat.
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
eng::AudioClipPtr MenuMusic() {
    // A slow four-bar lullaby in F major at 84 bpm: soft sine chords held under a music-box melody.
    const float beat = 60.0f / 84.0f;
    const int melody[16] = {8, 12, 15, 12, 10, 13, 17, 13, 8, 12, 15, 20, 19, 15, 12, 10};
    const int chords[4][3] = {{-16, -12, -9}, {-14, -11, -7}, {-19, -16, -12}, {-21, -16, -12}};
    const float length = 16 * beat;
    return Render("music_menu", length, 0.0f, [=](float t) {
        const int step = static_cast<int>(t / beat) % 16;
        const float inStep = std::fmod(t, beat);
        const float bell = Sine(Note(melody[step] - 9), t) * 0.22f * std::exp(-inStep * 3.5f);
        const int bar = static_cast<int>(t / (4 * beat)) % 4;
        const float inBar = std::fmod(t, 4 * beat);
        // The chord fades to nothing at both ends of a bar, so the notes change in silence.
        const float swell = std::min(1.0f, inBar / 0.4f) * std::min(1.0f, (4 * beat - inBar) / 0.4f);
        float pad = 0.0f;
        for (int n : chords[bar]) pad += Sine(Note(n), t);
        return bell + pad * 0.08f * swell;
    });
}
} // namespace

const SoundBank& SoundBank::Get() {
    static const SoundBank bank = [] {
        SoundBank b;
        // Phase is frequency times time, so a sweep moves twice as fast as its formula suggests:
        // this one ends near 750 Hz, not 525.
        b.jump = Render("sfx_jump", 0.25f, 6.0f, [](float t) { return Square(300.0f + 900.0f * t, t) * 0.5f; });
        b.coin = Render("sfx_coin", 0.22f, 9.0f, [](float t) { return Sine(t < 0.06f ? 988.0f : 1319.0f, t) * 0.7f; });
        b.candy = Render("sfx_candy", 0.3f, 7.0f, [](float t) { return (Sine(784.0f, t) + Sine(1175.0f, t)) * 0.4f; });
        b.powerUp = Render("sfx_powerup", 0.6f, 3.0f, [](float t) { return Tri(440.0f * std::pow(2.0f, t * 4.0f), t) * 0.6f; });
        b.gameOver = Render("sfx_gameover", 1.2f, 1.5f, [](float t) { return Square(392.0f * std::pow(0.5f, t), t) * 0.5f; });
        b.click = Render("sfx_click", 0.06f, 40.0f, [](float t) { return Sine(1800.0f, t) * 0.6f + Noise(t) * 0.2f; });
        b.mushroom = Render("sfx_boing", 0.45f, 4.0f, [](float t) { return Sine(180.0f + 120.0f * std::sin(t * 30.0f), t) * 0.8f; });
        b.plantGrow = Render("sfx_grow", 0.5f, 3.0f, [](float t) { return Tri(300.0f + 600.0f * t, t) * 0.5f + Noise(t) * 0.05f; });
        b.whop = Render("sfx_whop", 0.2f, 12.0f, [](float t) { return Noise(t) * 0.6f + Sine(120.0f, t) * 0.4f; });
        // Short and low beside the crash, so a brush with a flank never sounds like the end of the run.
        b.bump = Render("sfx_bump", 0.12f, 28.0f, [](float t) { return Sine(210.0f - 400.0f * t, t) * 0.8f + Noise(t) * 0.15f; });
        b.music = Music();
        b.menuMusic = MenuMusic();
        return b;
    }();
    return bank;
}

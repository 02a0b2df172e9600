// Mixer: the sound the player hears, made from the playing clips in floating point, and the
// backend that turns what sources do into voices of it.
//
// Voices are summed in float at the clips' own levels (the bank stages each clip's loudness, so a
// voice's gain is only its source's volume), the listener volume scales the sum, and a look-ahead
// peak limiter holds the master under its ceiling: it leaves the mix alone until a peak would pass
// the ceiling and then turns the gain down just enough, early enough, so no sample is ever cut off
// at full scale. Only the last step turns the float mix into 16-bit samples.
//
// The mixer knows no device: the SDL backend calls Render from its audio thread (under its own
// lock), a test calls it frame by frame to hear a headless run exactly as a player would.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/Audio.h"
#include "engine/object/Object.h"

namespace eng {

class Mixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kVoices = 32;
    /// The limiter's ceiling: 1 dB under full scale, so even the peaks between samples that a
    /// converter rebuilds stay under full scale.
    static constexpr float kCeiling = 0.8912509f;
    /// How far the limiter looks ahead (1.5 ms): time for the gain to come down before a peak.
    static constexpr int kLookAhead = 64;
    /// A voice's gain glides to a new value over this many samples (1.5 ms), so a mute, a cut or
    /// a restart never steps the waveform (a step is a click).
    static constexpr int kGlide = 64;

    struct Stats {
        uint64_t frames = 0;      // samples (per channel) rendered
        uint64_t overCeiling = 0; // summed samples the limiter had to turn down
        uint64_t overFullScale = 0; // of them, those at or over full scale (a 16-bit sum cuts these off)
        uint64_t clipped = 0;     // output samples at full scale (the limiter keeps this at zero)
        float peak = 0.0f;        // the largest output sample, 0..1 of full scale
        float sumPeak = 0.0f;     // the largest summed sample before the limiter
    };

    Mixer();

    /// Starts `clip` on voice `voice` from its beginning at `gain`; what the voice played fades out.
    void Play(int voice, const AudioClipPtr& clip, float gain, bool loop);
    /// Fades the voice out and frees it.
    void Stop(int voice);
    /// Glides the voice's gain to `gain`.
    void SetGain(int voice, float gain);
    bool Playing(int voice) const;
    /// The listener volume (0..1), applied to the sum before the limiter (gliding to it).
    void SetMaster(float gain);
    /// Every voice and every fading tail silent at once (the device is closed: nothing to glide for).
    void Clear();

    /// Mixes `frames` mono samples in float (-1..1 is full scale), after the limiter.
    void RenderFloat(float* out, size_t frames);
    /// Mixes `frames` samples into interleaved 16-bit output of `channels` channels (each channel
    /// the same mono mix).
    void RenderS16(int16_t* out, size_t frames, int channels);

    const Stats& stats() const { return stats_; }

private:
    struct Voice {
        AudioClipPtr clip;
        size_t pos = 0;
        bool loop = false;
        float gain = 0.0f, target = 0.0f, step = 0.0f;
        int glideLeft = 0;
        bool stopping = false; // fading to silence, then freed
    };
    struct Fade { // the tail of a voice that was cut by a restart
        AudioClipPtr clip;
        size_t pos = 0;
        bool loop = false;
        float gain = 0.0f, step = 0.0f;
        int left = 0;
    };
    static float NextSample(const AudioClipPtr& clip, size_t& pos, bool loop, bool& ended);
    float Limit(float x);

    std::array<Voice, kVoices> voices_{};
    std::array<Fade, kVoices> fades_{};
    float master_ = 1.0f, masterTarget_ = 1.0f;
    // The limiter: the summed samples waiting their turn, the gain each one asks for, and the gain
    // applied, which falls as fast as a coming peak needs and rises again slowly.
    std::array<float, kLookAhead> delay_{};
    std::array<float, kLookAhead> wanted_{};
    std::array<float, kLookAhead> held_{};
    size_t at_ = 0;
    float gain_ = 1.0f;
    Stats stats_;
};

/// Plays sources on a Mixer. Each source gets a voice of its own from the first kSourceVoices
/// (kept while it plays, so Stop and mute reach it); one-shots take any free voice of the rest.
/// A source's volume is read when it plays, and a change of it glides the voice it plays on (its
/// one-shots keep the level they started at); mute glides its voice to silence and back.
class MixerBackend : public AudioBackend {
public:
    static constexpr int kSourceVoices = 16;

    explicit MixerBackend(Mixer& mixer) : mixer_(mixer) {}
    void OnEvent(const AudioSource& source, const AudioEvent& event, const AudioClipPtr& clip) override;
    void OnListenerVolume(float volume) override { mixer_.SetMaster(volume); }
    void OnSourceVolume(const AudioSource& source) override;
    /// The voice a source plays on, or -1 when it has none.
    int VoiceOf(const AudioSource& source) const;
    /// Forgets every source (the mixer keeps playing what it has).
    void Reset() { owners_.fill({}); }

private:
    int TakeSourceVoice(const AudioSource& source);
    int FreeOneShotVoice();
    static float GainOf(const AudioSource& source, bool muted);

    Mixer& mixer_;
    std::array<Ref<AudioSource>, kSourceVoices> owners_{};
    int nextSteal_ = 0, nextOneShot_ = kSourceVoices;
};

} // namespace eng

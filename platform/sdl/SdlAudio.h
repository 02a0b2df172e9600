// SdlAudio: the audio backend of the windowed game. SDL_mixer opens the device; what it plays is
// the engine's Mixer, hooked in as SDL_mixer's music stream, so the mix is summed in float and
// limited before it is turned into 16-bit samples (SDL_mixer's own channels would sum in 16 bits
// and cut off every peak over full scale).
//
// The device is asked for 44100 Hz, 16-bit stereo exactly; when the hardware runs at another rate
// or layout SDL converts behind the scenes. With no sound card the program falls back to SDL's
// dummy driver, which mixes in real time and plays nothing, so the game runs the same.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/audio/Mixer.h"

namespace platform {

class SdlAudio : public eng::AudioBackend {
public:
    static constexpr int kRate = eng::Mixer::kRate;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the device at 44100 Hz stereo; without a sound card it switches to the dummy driver
    /// and logs one line. False with `error` when even that fails.
    bool Open(std::string* error);
    /// Stops every voice and closes the device.
    void Close();
    bool isOpen() const { return open_; }
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), "" when closed.
    std::string driver() const;

    /// Runs on the main thread whenever a source plays, stops or is muted.
    void OnEvent(const eng::AudioSource& source, const eng::AudioEvent& event, const eng::AudioClipPtr& clip) override;
    /// The process-wide listener volume (0..1) scales the whole mix.
    void OnListenerVolume(float volume) override;
    /// A source's new volume reaches the voice it plays on.
    void OnSourceVolume(const eng::AudioSource& source) override;

    /// Measures every mixed buffer from now on (tests); off by default.
    void SetCapture(bool on);
    /// Peak level (0..1) of the most recent mixed buffer while capturing.
    float lastMixPeak() const { return peak_.load(std::memory_order_relaxed); }
    /// Mixed buffers measured since capture started (lets a test wait for a fresh one).
    uint64_t mixedBuffers() const { return mixed_.load(std::memory_order_relaxed); }
private:
    static void Fill(void* self, uint8_t* stream, int len);
    static void PostMix(void* self, uint8_t* stream, int len);

    bool open_ = false;
    int channelsOut_ = 2;
    // The audio thread renders while the main thread starts and stops voices.
    std::mutex mutex_;
    eng::Mixer mixer_;
    eng::MixerBackend voices_{mixer_};
    std::atomic<float> peak_{0.0f};
    std::atomic<uint64_t> mixed_{0};
};

} // namespace platform

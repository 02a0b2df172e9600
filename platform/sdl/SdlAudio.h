// SdlAudio: the audio backend of the windowed game, mixing with SDL_mixer.
//
// Each AudioSource gets a channel of its own from the first 16 (kept while it plays, so Stop and
// mute reach it); one-shots take any free channel of the other 16. A clip is converted to the
// device format once and kept for the life of the backend. With no sound card the program falls
// back to SDL's dummy driver, which mixes in real time and plays nothing, so the game runs the same.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio : public eng::AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kSourceChannels = 16; // channels 0..15 belong to sources, the rest to one-shots
    static constexpr int kRate = 44100;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the device at 44100 Hz (stereo, or what the device takes); without a sound card it
    /// switches to the dummy driver and logs one line. False with `error` when even that fails.
    bool Open(std::string* error);
    /// Stops every channel, frees the converted clips and closes the device.
    void Close();
    bool isOpen() const { return open_; }
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), "" when closed.
    std::string driver() const;

    /// Runs on the main thread whenever a source plays, stops or is muted.
    void OnEvent(const eng::AudioSource& source, const eng::AudioEvent& event, const eng::AudioClipPtr& clip) override;
    /// The process-wide listener volume (0..1) scales the whole mix.
    void OnListenerVolume(float volume) override;

    /// Measures every mixed buffer from now on (tests); off by default.
    void SetCapture(bool on);
    /// Peak level (0..1) of the most recent mixed buffer while capturing.
    float lastMixPeak() const { return peak_.load(std::memory_order_relaxed); }
    /// Mixed buffers measured since capture started (lets a test wait for a fresh one).
    uint64_t mixedBuffers() const { return mixed_.load(std::memory_order_relaxed); }

    /// The channel a source plays on, or -1 when it has none.
    int ChannelOf(const eng::AudioSource& source) const;
    /// Clips converted so far.
    size_t convertedClips() const { return chunks_.size(); }

private:
    struct Converted {
        eng::AudioClipPtr clip; // held so the key's address is never reused by another clip
        std::vector<uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Owner {
        eng::Ref<eng::AudioSource> source;
    };

    Mix_Chunk* ChunkFor(const eng::AudioClipPtr& clip);
    int TakeSourceChannel(const eng::AudioSource& source);
    int FreeOneShotChannel();
    static int VolumeOf(const eng::AudioSource& source, bool muted);
    static void PostMix(void* self, uint8_t* stream, int len);

    bool open_ = false;
    int rate_ = kRate, channelsOut_ = 2;
    uint16_t format_ = 0;
    float listener_ = 1.0f;
    std::unordered_map<const eng::AudioClip*, Converted> chunks_;
    std::array<Owner, kSourceChannels> owners_{};
    int nextSteal_ = 0, nextOneShot_ = kSourceChannels;
    std::atomic<float> peak_{0.0f};
    std::atomic<uint64_t> mixed_{0};
};

} // namespace platform

// Audio: clips, sources and the process-wide listener volume, independent of any sound device.
//
// An AudioSource reports what it does to the current AudioBackend: the SDL backend mixes it, the
// headless backend records it so tests and scripts can assert on sound. Sources are components.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.h"

namespace eng {

/// Mono 16-bit PCM at `sampleRate`.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource;

enum class AudioEventKind { Play, PlayOneShot, Stop, Mute, Unmute };
/// What a source did. The names point into the process's table of audio names, which only grows,
/// so an event stays valid for the whole run and recording one allocates nothing once warm.
struct AudioEvent {
    AudioEventKind kind;
    std::string_view clip;   // clip name ("" when none)
    std::string_view source; // name of the source's object
    int64_t frame;
    /// The level a one-shot plays at (0..1); the other kinds go by their source's volume.
    float volume = 1.0f;
};

/// The lasting copy of `name` in the audio name table (made on first use).
std::string_view AudioName(std::string_view name);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void OnEvent(const AudioSource& source, const AudioEvent& event, const AudioClipPtr& clip) = 0;
    /// The listener volume changed (0..1).
    virtual void OnListenerVolume(float /*volume*/) {}
    /// A source's volume changed: what it plays now follows (the recorder keeps no event of it).
    virtual void OnSourceVolume(const AudioSource& /*source*/) {}
};

/// Keeps every event; the headless backend and the default for tests.
class RecordingAudioBackend : public AudioBackend {
public:
    void OnEvent(const AudioSource&, const AudioEvent& event, const AudioClipPtr&) override {
        // Bounded, so an hour-long bot run does not grow without end; the oldest half goes first.
        if (events.size() >= kMaxEvents) {
            const size_t drop = kMaxEvents / 2;
            events.erase(events.begin(), events.begin() + static_cast<long>(drop));
            taken = taken > drop ? taken - drop : 0;
        }
        events.push_back(event);
    }
    static constexpr size_t kMaxEvents = 8192;
    std::vector<AudioEvent> events;
    size_t taken = 0; // events already reported by the headless `dump`
};

class Audio {
public:
    static void UseBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    /// The recording backend when it is the current one, else nullptr.
    static RecordingAudioBackend* Recorder();
    /// Process-wide listener volume (0 silences every source); survives scene loads.
    static float ListenerVolume();
    static void SetListenerVolume(float v);
};

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;

    bool mute() const { return mute_; }
    void SetMute(bool on);
    /// Sets `volume` (clamped to 0..1; not a number leaves it as it was) and tells the backend, so
    /// the clip playing now turns quieter or louder at once, not only the next one.
    void SetVolume(float v);
    /// Starts `clip` from the beginning (replacing what this source played).
    void Play();
    void Stop();
    /// Plays `c` once over whatever the source is playing, at the source's volume.
    void PlayOneShot(const AudioClipPtr& c);
    /// The same at `level` (0..1) instead: one source can carry sounds of different levels (the
    /// menu's music and its clicks). A muted source stays silent.
    void PlayOneShot(const AudioClipPtr& c, float level);
    /// True from Play until the clip's length has passed (looping: until Stop), in unscaled time.
    bool isPlaying() const;

    void Awake() override;

private:
    void Emit(AudioEventKind kind, const AudioClipPtr& c, float level = 1.0f);
    bool mute_ = false;
    bool playing_ = false;
    double startedAt_ = 0.0;
};

} // namespace eng

#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/time/Time.h"

namespace eng {
namespace {
struct State {
    std::shared_ptr<AudioBackend> backend = std::make_shared<RecordingAudioBackend>();
    float listenerVolume = 1.0f;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Audio::UseBackend(std::shared_ptr<AudioBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_shared<RecordingAudioBackend>();
    S().backend->OnListenerVolume(S().listenerVolume);
}
AudioBackend& Audio::Backend() { return *S().backend; }
RecordingAudioBackend* Audio::Recorder() { return dynamic_cast<RecordingAudioBackend*>(S().backend.get()); }
float Audio::ListenerVolume() { return S().listenerVolume; }
void Audio::SetListenerVolume(float v) {
    S().listenerVolume = Clamp01(v);
    S().backend->OnListenerVolume(S().listenerVolume);
}

std::string_view AudioName(std::string_view name) {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    // Node-based: a name keeps its address while others join.
    static std::unordered_set<std::string, Hash, std::equal_to<>> names;
    // The transparent hash looks up by view; a string is built only for a new name.
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return *it;
}

void AudioSource::Emit(AudioEventKind kind, const AudioClipPtr& c, float level) {
    Audio::Backend().OnEvent(*this, {kind, c ? AudioName(c->name) : std::string_view(), AudioName(gameObject().name),
                                     Time::frameCount(), level}, c);
}

void AudioSource::SetVolume(float v) {
    if (std::isnan(v)) return;
    volume = Clamp01(v);
    Audio::Backend().OnSourceVolume(*this);
}

void AudioSource::SetMute(bool on) {
    if (mute_ == on) return;
    mute_ = on;
    Emit(on ? AudioEventKind::Mute : AudioEventKind::Unmute, clip);
}

void AudioSource::Play() {
    playing_ = true;
    startedAt_ = Time::unscaledTimeAsDouble();
    Emit(AudioEventKind::Play, clip);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    Emit(AudioEventKind::Stop, clip);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c) { Emit(AudioEventKind::PlayOneShot, c, volume); }
void AudioSource::PlayOneShot(const AudioClipPtr& c, float level) {
    Emit(AudioEventKind::PlayOneShot, c, std::isnan(level) ? 0.0f : Clamp01(level));
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // A 2 second clip started at 10 reads as playing until 12. playing_ stays set after that, so a
    // later Stop still emits its event.
    return loop || Time::unscaledTimeAsDouble() - startedAt_ < clip->length();
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

} // namespace eng

#include "engine/audio/Audio.h"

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
    S().listenerVolume = std::clamp(v, 0.0f, 1.0f);
    S().backend->OnListenerVolume(S().listenerVolume);
}

void AudioSource::Emit(AudioEventKind kind, const AudioClipPtr& c) {
    Audio::Backend().OnEvent(*this, {kind, c ? c->name : std::string(), gameObject().name, Time::frameCount()}, c);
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

void AudioSource::PlayOneShot(const AudioClipPtr& c) { Emit(AudioEventKind::PlayOneShot, c); }

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    return loop || Time::unscaledTimeAsDouble() - startedAt_ < clip->length();
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

} // namespace eng

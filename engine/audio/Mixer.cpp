#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Math.h"

namespace eng {
namespace {
// The limiter lets its gain back up over about 80 ms: slow enough not to pump on a run of peaks,
// quick enough that the music is back at its level before the next effect.
const float kRelease = 1.0f - std::exp(-1.0f / (0.080f * Mixer::kRate));
} // namespace

Mixer::Mixer() {
    wanted_.fill(1.0f);
    held_.fill(1.0f);
}

void Mixer::Play(int voice, const AudioClipPtr& clip, float gain, bool loop) {
    if (voice < 0 || voice >= kVoices) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    if (v.clip && v.gain > 0.0f) {
        // The cut voice's tail fades out beside the new start, so the restart does not click.
        Fade& f = fades_[static_cast<size_t>(voice)];
        f = {v.clip, v.pos, v.loop, v.gain, v.gain / kGlide, kGlide};
    }
    if (!clip || clip->samples.empty()) {
        v = {};
        return;
    }
    if (clip->sampleRate != kRate) {
        // Played at the mixer's rate it would sound at the wrong pitch; the bank makes every clip at it.
        Log::Warningf("Audio: clip \"{}\" is at {} Hz, the mixer plays only {} Hz", clip->name, clip->sampleRate, kRate);
        v = {};
        return;
    }
    v = {clip, 0, loop, gain, gain, 0.0f, 0, false};
}

void Mixer::Stop(int voice) {
    if (voice < 0 || voice >= kVoices || !voices_[static_cast<size_t>(voice)].clip) return;
    SetGain(voice, 0.0f);
    voices_[static_cast<size_t>(voice)].stopping = true;
}

void Mixer::SetGain(int voice, float gain) {
    if (voice < 0 || voice >= kVoices) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.target = gain;
    v.step = (gain - v.gain) / kGlide;
    v.glideLeft = kGlide;
}

bool Mixer::Playing(int voice) const {
    if (voice < 0 || voice >= kVoices) return false;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    return v.clip && !v.stopping;
}

void Mixer::SetMaster(float gain) { masterTarget_ = Clamp01(gain); }

void Mixer::Clear() {
    voices_.fill({});
    fades_.fill({});
}

float Mixer::NextSample(const AudioClipPtr& clip, size_t& pos, bool loop, bool& ended) {
    const float s = static_cast<float>(clip->samples[pos]) * (1.0f / 32768.0f);
    if (++pos >= clip->samples.size()) {
        if (loop) pos = 0;
        else ended = true;
    }
    return s;
}

float Mixer::Limit(float x) {
    const float size = static_cast<float>(kLookAhead);
    const float level = std::fabs(x);
    stats_.sumPeak = std::max(stats_.sumPeak, level);
    if (level > kCeiling) ++stats_.overCeiling;
    if (level >= 1.0f) ++stats_.overFullScale;
    delay_[at_] = x;
    wanted_[at_] = level > kCeiling ? kCeiling / level : 1.0f;
    // The least gain any sample in the look-ahead asks for, held, then averaged over the look-ahead:
    // every average that reaches the outgoing sample includes only holds that saw it, so the gain
    // is down to what that sample asks by the time it leaves, and it got there in a smooth ramp.
    held_[at_] = *std::min_element(wanted_.begin(), wanted_.end());
    float sum = 0.0f;
    for (float h : held_) sum += h;
    const float smooth = sum / size;
    // Down at once (the ramp above already smoothed it), back up slowly; never above `smooth`.
    gain_ = smooth < gain_ ? smooth : gain_ + (smooth - gain_) * kRelease;
    at_ = (at_ + 1) % kLookAhead;
    return delay_[at_] * gain_; // the oldest sample: the one that came in kLookAhead - 1 samples ago
}

void Mixer::RenderFloat(float* out, size_t frames) {
    for (size_t n = 0; n < frames; ++n) {
        float sum = 0.0f;
        for (size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            if (v.clip) {
                bool ended = false;
                sum += NextSample(v.clip, v.pos, v.loop, ended) * v.gain;
                if (v.glideLeft > 0 && --v.glideLeft == 0) v.gain = v.target;
                else if (v.glideLeft > 0) v.gain += v.step;
                if (ended || (v.stopping && v.glideLeft == 0)) v = {};
            }
            Fade& f = fades_[i];
            if (f.clip) {
                bool ended = false;
                sum += NextSample(f.clip, f.pos, f.loop, ended) * f.gain;
                f.gain = std::max(0.0f, f.gain - f.step);
                if (ended || --f.left <= 0) f = {};
            }
        }
        // The listener volume glides too: switching the sound off or on does not click.
        if (master_ != masterTarget_)
            master_ = master_ < masterTarget_ ? std::min(masterTarget_, master_ + 1.0f / kGlide)
                                              : std::max(masterTarget_, master_ - 1.0f / kGlide);
        const float y = Limit(sum * master_);
        const float level = std::fabs(y);
        stats_.peak = std::max(stats_.peak, level);
        if (level >= 1.0f) ++stats_.clipped; // the limiter's ceiling makes this unreachable
        out[n] = y;
    }
    stats_.frames += frames;
}

void Mixer::RenderS16(int16_t* out, size_t frames, int channels) {
    constexpr size_t kBlock = 256;
    float mix[kBlock];
    const size_t ch = static_cast<size_t>(std::max(channels, 1));
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(kBlock, frames - done);
        RenderFloat(mix, n);
        for (size_t i = 0; i < n; ++i) {
            const auto s = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
            for (size_t c = 0; c < ch; ++c) out[(done + i) * ch + c] = s;
        }
        done += n;
    }
}

int MixerBackend::VoiceOf(const AudioSource& source) const {
    for (int i = 0; i < kSourceVoices; ++i)
        if (owners_[static_cast<size_t>(i)] == &source) return i;
    return -1;
}

int MixerBackend::TakeSourceVoice(const AudioSource& source) {
    if (const int v = VoiceOf(source); v >= 0) return v;
    // A voice whose source is gone or silent is free; with all busy the oldest claim loses.
    int v = -1;
    for (int i = 0; i < kSourceVoices && v < 0; ++i)
        if (!owners_[static_cast<size_t>(i)].IsAlive() || !mixer_.Playing(i)) v = i;
    if (v < 0) {
        v = nextSteal_;
        nextSteal_ = (nextSteal_ + 1) % kSourceVoices;
    }
    owners_[static_cast<size_t>(v)] = const_cast<AudioSource*>(&source);
    return v;
}

int MixerBackend::FreeOneShotVoice() {
    for (int i = kSourceVoices; i < Mixer::kVoices; ++i)
        if (!mixer_.Playing(i)) return i;
    const int v = nextOneShot_; // all busy: cut the one started longest ago (round robin)
    nextOneShot_ = nextOneShot_ + 1 < Mixer::kVoices ? nextOneShot_ + 1 : kSourceVoices;
    return v;
}

float MixerBackend::GainOf(const AudioSource& source, bool muted) {
    return muted ? 0.0f : Clamp01(source.volume);
}

void MixerBackend::OnEvent(const AudioSource& source, const AudioEvent& event, const AudioClipPtr& clip) {
    switch (event.kind) {
    case AudioEventKind::Play:
        // Play starts over and replaces what the source played.
        mixer_.Play(TakeSourceVoice(source), clip, GainOf(source, source.mute()), source.loop);
        return;
    case AudioEventKind::PlayOneShot:
        if (clip && !clip->samples.empty())
            mixer_.Play(FreeOneShotVoice(), clip, source.mute() ? 0.0f : Clamp01(event.volume), false);
        return;
    case AudioEventKind::Stop:
        if (const int v = VoiceOf(source); v >= 0) mixer_.Stop(v);
        return;
    case AudioEventKind::Mute:
    case AudioEventKind::Unmute:
        if (const int v = VoiceOf(source); v >= 0) mixer_.SetGain(v, GainOf(source, event.kind == AudioEventKind::Mute));
        return;
    }
}

void MixerBackend::OnSourceVolume(const AudioSource& source) {
    // A voice that is fading out after a stop stays on its way to silence.
    if (const int v = VoiceOf(source); v >= 0 && mixer_.Playing(v)) mixer_.SetGain(v, GainOf(source, source.mute()));
}

} // namespace eng

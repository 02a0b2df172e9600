/*
 * Turns audio events into SDL_mixer calls on two channel ranges, one owned by sources and one
 * shared by one-shots. Open must succeed before events have an effect; it records the format the
 * device really took, and ChunkFor converts each clip to that format on first use and caches it.
 * Play claims a channel in owners_, which is how later Stop and mute events find it again. The
 * peak and buffer counters are atomics because SDL_mixer's callback writes them from the audio
 * thread.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/base/Log.h"

namespace platform {
namespace {
// Opens both the SDL subsystem and the mixer or neither: a mixer failure shuts the subsystem down
// again, so a second try starts afresh and picks up a changed driver setting.
bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(SdlAudio::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
} // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(std::string* error) {
    if (open_) return true;
    if (!OpenDevice()) {
        // Kept now because the second attempt can overwrite SDL's error text.
        const std::string why = SDL_GetError();
        // No sound card (a server, a container): the dummy driver keeps the mixer running silently.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!OpenDevice()) {
            if (error) *error = std::string("audio: ") + SDL_GetError();
            return false;
        }
        eng::Log::Infof("Audio: no sound device ({}), playing silently", why);
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kSourceChannels);
    int freq = kRate, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    // The device may not have taken the requested rate or channel count, so the actual values are
    // read back for ChunkFor to convert to.
    Mix_QuerySpec(&freq, &format, &channels);
    rate_ = freq;
    format_ = format;
    channelsOut_ = channels;
    open_ = true;
    // Applies a listener volume that was set while the device was closed.
    OnListenerVolume(listener_);
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
    // Teardown order matters: the callback and playback stop first, then the chunks go, and only
    // then the pcm buffers they point into. The mixer closes last because freeing chunks still
    // needs it.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    owners_.fill({});
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

std::string SdlAudio::driver() const {
    const char* d = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

// Returns the cached chunk for a clip, converting it on first use. Null means there is nothing to
// play: a missing or empty clip, a bad rate or a failed conversion. Failures are not cached, so
// the next play tries again.
Mix_Chunk* SdlAudio::ChunkFor(const eng::AudioClipPtr& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channelsOut_), rate_) < 0) {
        eng::Log::Warningf("Audio: cannot convert clip \"{}\": {}", clip->name, SDL_GetError());
        return nullptr;
    }
    Converted c;
    c.clip = clip;
    const size_t bytes = clip->samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer must hold the largest intermediate size. For example,
    // 1000 mono samples are 2000 bytes, and a len_mult of 4 reserves 8000.
    c.pcm.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.pcm.data(), clip->samples.data(), bytes);
    cvt.buf = c.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        eng::Log::Warningf("Audio: cannot convert clip \"{}\": {}", clip->name, SDL_GetError());
        return nullptr;
    }
    // Cuts the buffer to the converted length before the chunk takes its pointer; resizing
    // afterwards could leave the chunk pointing at freed memory.
    c.pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (!c.chunk) return nullptr;
    // The chunk points into pcm; moving the vector into the map keeps that buffer where it is.
    return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

int SdlAudio::ChannelOf(const eng::AudioSource& source) const {
    for (int i = 0; i < kSourceChannels; ++i)
        if (owners_[static_cast<size_t>(i)].source == &source) return i;
    return -1;
}

// A source that already holds a channel gets the same one back, even if it has fallen silent. The
// claim stays until another source takes the channel.
int SdlAudio::TakeSourceChannel(const eng::AudioSource& source) {
    if (const int ch = ChannelOf(source); ch >= 0) return ch;
    // A channel whose source is gone or silent is free; with all 16 busy the oldest claim loses.
    int ch = -1;
    for (int i = 0; i < kSourceChannels && ch < 0; ++i)
        if (!owners_[static_cast<size_t>(i)].source.IsAlive() || !Mix_Playing(i)) ch = i;
    if (ch < 0) {
        // The steal position moves on by one each time and wraps from 15 to 0. The former owner
        // loses its entry, so its later Stop or mute no longer touches this channel.
        ch = nextSteal_;
        nextSteal_ = (nextSteal_ + 1) % kSourceChannels;
    }
    owners_[static_cast<size_t>(ch)].source = const_cast<eng::AudioSource*>(&source);
    return ch;
}

int SdlAudio::FreeOneShotChannel() {
    for (int i = kSourceChannels; i < kChannels; ++i)
        if (!Mix_Playing(i)) return i;
    const int ch = nextOneShot_; // all busy: cut the one started longest ago (round robin)
    // Wraps from 31 back to 16, staying out of the sources' range.
    nextOneShot_ = nextOneShot_ + 1 < kChannels ? nextOneShot_ + 1 : kSourceChannels;
    return ch;
}

int SdlAudio::VolumeOf(const eng::AudioSource& source, bool muted) {
    if (muted) return 0;
    // Scales 0..1 to the mixer's 0..128: a volume of 0.3 gives 38.4, rounded to 38.
    return static_cast<int>(std::lround(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::OnEvent(const eng::AudioSource& source, const eng::AudioEvent& event, const eng::AudioClipPtr& clip) {
    if (!open_) return;
    switch (event.kind) {
    case eng::AudioEventKind::Play: {
        const int ch = TakeSourceChannel(source);
        // Halted before the clip is looked up, so a Play whose clip cannot be used still silences
        // the source.
        Mix_HaltChannel(ch); // Play starts over and replaces what the source played
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        // Set before playback starts, since the channel may still have the volume of its last
        // user.
        Mix_Volume(ch, VolumeOf(source, source.mute()));
        if (Mix_PlayChannel(ch, chunk, source.loop ? -1 : 0) < 0)
            eng::Log::Warningf("Audio: cannot play \"{}\": {}", event.clip, Mix_GetError());
        return;
    }
    case eng::AudioEventKind::PlayOneShot: {
        // Looked up before a channel is chosen, so an unusable clip does not cut off another
        // one-shot.
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        const int ch = FreeOneShotChannel();
        Mix_HaltChannel(ch);
        Mix_Volume(ch, VolumeOf(source, source.mute()));
        Mix_PlayChannel(ch, chunk, 0);
        return;
    }
    case eng::AudioEventKind::Stop:
        if (const int ch = ChannelOf(source); ch >= 0) Mix_HaltChannel(ch);
        return;
    case eng::AudioEventKind::Mute:
    case eng::AudioEventKind::Unmute:
        // The event kind, not source.mute(), decides the volume here. The sound keeps running at
        // volume 0, so unmuting resumes it further along.
        if (const int ch = ChannelOf(source); ch >= 0)
            Mix_Volume(ch, VolumeOf(source, event.kind == eng::AudioEventKind::Mute));
        return;
    }
}

void SdlAudio::OnListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_MasterVolume(static_cast<int>(std::lround(listener_ * MIX_MAX_VOLUME)));
}

// Runs on the audio thread. `len` is in bytes, so len / 2 counts the samples of all channels
// together. Widening to int before abs lets -32768 become 32768, a peak of exactly 1.0.
void SdlAudio::PostMix(void* self, uint8_t* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    int peak = 0;
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    audio->peak_.store(static_cast<float>(peak) / 32768.0f, std::memory_order_relaxed);
    audio->mixed_.fetch_add(1, std::memory_order_relaxed);
}

void SdlAudio::SetCapture(bool on) {
    if (!open_) return;
    // Both counters restart on each call, whether capture is being switched on or off.
    peak_.store(0.0f);
    mixed_.store(0);
    // The mixer was opened as signed 16-bit; anything else would be measured wrongly, so not at all.
    if (on && format_ == AUDIO_S16SYS) Mix_SetPostMix(&SdlAudio::PostMix, this);
    else Mix_SetPostMix(nullptr, nullptr);
}

} // namespace platform

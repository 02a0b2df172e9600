#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/base/Log.h"

namespace platform {
namespace {
bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No changes allowed: the mixer renders 44100 Hz, and SDL converts to what the hardware takes.
    if (Mix_OpenAudioDevice(SdlAudio::kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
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
        const std::string why = SDL_GetError();
        // No sound card (a server, a container): the dummy driver keeps the mixer running silently.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!OpenDevice()) {
            if (error) *error = std::string("audio: ") + SDL_GetError();
            return false;
        }
        eng::Log::Infof("Audio: no sound device ({}), playing silently", why);
    }
    int freq = kRate, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq != kRate || format != AUDIO_S16SYS) {
        if (error) *error = fmt::format("audio: the device opened at {} Hz, format {:#x}", freq, format);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channelsOut_ = std::max(channels, 1);
    open_ = true;
    Mix_HookMusic(&SdlAudio::Fill, this);
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The audio thread is gone: the voices can be dropped without the lock.
    mixer_.Clear();
    voices_.Reset();
    open_ = false;
}

std::string SdlAudio::driver() const {
    const char* d = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

void SdlAudio::OnEvent(const eng::AudioSource& source, const eng::AudioEvent& event, const eng::AudioClipPtr& clip) {
    if (!open_) return;
    std::lock_guard lock(mutex_);
    voices_.OnEvent(source, event, clip);
}

void SdlAudio::OnSourceVolume(const eng::AudioSource& source) {
    if (!open_) return;
    std::lock_guard lock(mutex_);
    voices_.OnSourceVolume(source);
}

void SdlAudio::OnListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    mixer_.SetMaster(volume);
}

void SdlAudio::Fill(void* self, uint8_t* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(audio->channelsOut_));
    std::lock_guard lock(audio->mutex_);
    audio->mixer_.RenderS16(reinterpret_cast<int16_t*>(stream), frames, audio->channelsOut_);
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
    peak_.store(0.0f);
    mixed_.store(0);
    if (on) Mix_SetPostMix(&SdlAudio::PostMix, this);
    else Mix_SetPostMix(nullptr, nullptr);
}

} // namespace platform

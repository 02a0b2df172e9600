#include "game/ui/SoundVolumes.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/prefs/Prefs.h"

namespace {
// A hand-edited profile may hold anything: a level that is not a number counts as never set.
float Read(std::string_view key) {
    const float v = eng::Prefs::GetFloat(key, 1.0f);
    return std::isnan(v) ? 1.0f : eng::Clamp01(v);
}
float Store(std::string_view key, float level) {
    if (std::isnan(level)) return Read(key);
    const float v = eng::Clamp01(level);
    eng::Prefs::SetFloat(key, v);
    return v;
}
} // namespace

float SoundVolumes::Music() { return Read(kMusicKey); }
float SoundVolumes::Effects() { return Read(kEffectsKey); }
float SoundVolumes::StoreMusic(float level) { return Store(kMusicKey, level); }
float SoundVolumes::StoreEffects(float level) { return Store(kEffectsKey, level); }

void SoundVolumes::ApplySwitch(bool muted) { eng::Audio::SetListenerVolume(muted ? 0.0f : 1.0f); }

void ScaledSources::Capture(std::span<const eng::Ref<eng::AudioSource>> sources) {
    sources_.clear();
    for (const auto& ref : sources) {
        const eng::AudioSource* s = ref.Get();
        sources_.emplace_back(ref, s ? s->volume : 1.0f);
    }
}

void ScaledSources::Apply(float level) const {
    for (const auto& [ref, own] : sources_)
        if (auto* s = ref.Get()) s->SetVolume(own * level);
}

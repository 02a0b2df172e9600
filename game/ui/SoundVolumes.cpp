#include "game/ui/SoundVolumes.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/Prefs.h"

namespace {
// A hand-edited profile may hold anything: a level that is not a number counts as never set.
float Read(std::string_view key) {
    const float v = eng::Prefs::GetFloat(key, 1.0f);
    return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}
float Store(std::string_view key, float level) {
    if (std::isnan(level)) return Read(key);
    const float v = std::clamp(level, 0.0f, 1.0f);
    eng::Prefs::SetFloat(key, v);
    return v;
}
} // namespace

float SoundVolumes::Music() { return Read(kMusicKey); }
float SoundVolumes::Effects() { return Read(kEffectsKey); }
float SoundVolumes::StoreMusic(float level) { return Store(kMusicKey, level); }
float SoundVolumes::StoreEffects(float level) { return Store(kEffectsKey, level); }

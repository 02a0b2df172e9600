// SoundVolumes: the player's two levels, music and effects (0..1 each, 1 when never set), kept
// in the profile as "MusicVolume" and "EffectsVolume". They only scale the sources' own levels:
// the sound switch ("Music") still silences everything whatever they say.
#pragma once
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/object/Object.h"

struct SoundVolumes {
    static constexpr std::string_view kMusicKey = "MusicVolume";
    static constexpr std::string_view kEffectsKey = "EffectsVolume";

    /// The stored level, clamped to 0..1; 1 when absent, not a float, or not a number.
    static float Music();
    static float Effects();
    /// Stores the level clamped to 0..1 and returns what was stored (a non-number stores nothing
    /// and returns the level already stored).
    static float StoreMusic(float level);
    static float StoreEffects(float level);
    /// The sound switch, heard: the listener at 0 while it is off, at 1 while on. The listener
    /// outlives scenes, so every scene that starts sets it.
    static void ApplySwitch(bool muted);
};

/// Sources one of the player's levels scales: each keeps the level the scene made it at, and
/// Apply sets it to that level times the player's.
class ScaledSources {
public:
    /// Remembers each source and its level now.
    void Capture(std::span<const eng::Ref<eng::AudioSource>> sources);
    /// Each remembered source that still lives plays at its own level times `level`.
    void Apply(float level) const;

private:
    std::vector<std::pair<eng::Ref<eng::AudioSource>, float>> sources_;
};

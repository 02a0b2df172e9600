// SoundVolumes: the player's two levels, music and effects (0..1 each, 1 when never set), kept
// in the profile as "MusicVolume" and "EffectsVolume". They only scale the sources' own levels:
// the sound switch ("Music") still silences everything whatever they say.
#pragma once
#include <string_view>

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
};

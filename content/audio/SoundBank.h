// SoundBank: the game's sound effects and music, synthesised once at start-up (no sound files).
#pragma once
#include "engine/audio/Audio.h"

struct SoundBank {
    eng::AudioClipPtr jump, coin, candy, powerUp, gameOver, click, mushroom, plantGrow, whop, music;
    /// A soft knock: brushing the flank of a tall item, as the runner is turned back to its lane.
    eng::AudioClipPtr bump;
    /// The main menu's loop: slower and softer than the run's, so the menu feels like a rest.
    eng::AudioClipPtr menuMusic;
    /// The bank, built on first use (deterministic: the same samples every run).
    static const SoundBank& Get();
};

// SoundBank: the game's sound effects and music, synthesised from code (no sound files).
//
// Making the whole bank takes over a hundred milliseconds (the two music loops most of it, their
// band-limited waves summed partial by partial), too long for any frame: the window starts making
// it at launch, on a worker thread, while the splash shows; the browser, which has no threads,
// makes a slice of it in each frame. Get() finishes what is left itself, so a caller that comes
// early only waits: the clips are the same samples either way.
#pragma once
#include <cstddef>

#include "engine/audio/Audio.h"

struct SoundBank {
    eng::AudioClipPtr jump, coin, candy, powerUp, gameOver, click, mushroom, plantGrow, whop, music;
    /// A soft knock: brushing the flank of a tall item, as the runner is turned back to its lane.
    eng::AudioClipPtr bump;
    /// The main menu's loop: slower and softer than the run's, so the menu feels like a rest.
    eng::AudioClipPtr menuMusic;
    /// The bank, made first if it is not yet (deterministic: the same samples every run).
    static const SoundBank& Get();
    /// Starts making the bank on a worker thread and returns at once (a build without threads only
    /// prepares the work for MakeSome). Any thread, any number of times; only the first call acts.
    static void StartMaking();
    /// Makes up to `samples` more samples of the bank on the calling thread (the browser's frames).
    static void MakeSome(size_t samples);
    /// A bank of its own, made on the calling thread in slices of `sliceSamples` (tests: however the
    /// work is cut, the samples are the same).
    static SoundBank MakeHere(size_t sliceSamples);
    /// True once every clip is made, so Get() returns at once.
    static bool Ready();
};

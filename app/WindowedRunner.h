// WindowedRunner: the game in a real window — SDL2 window and GL view, shaped UI text, SDL_mixer
// sound — driven by the player, or by a session script (`--script FILE`) with the same commands as
// headless runs plus `screenshot PATH`, which is how pictures of given moments are taken.
#pragma once
#include "app/HeadlessRunner.h"

class WindowedRunner {
public:
    static constexpr int kWindowError = 1;
    /// The whole windowed process. Returns the exit code.
    static int Run(const HeadlessOptions& options);
};

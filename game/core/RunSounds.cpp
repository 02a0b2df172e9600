#include "game/core/RunSounds.h"

namespace {
RunSounds::Listener g_listener = nullptr;
} // namespace

void RunSounds::Listen(Listener listener) { g_listener = listener; }

void RunSounds::Play(RunSound sound) {
    if (g_listener) g_listener(sound);
}

// RunSounds: the sounds the run asks for by what happened. The run's code names the moment; the
// scene's sound manager listens and plays its own source for it, so gameplay needs nothing from the
// screens and the sound side can change its sources without touching the run.
#pragma once

enum class RunSound {
    Jump,          // a jump, a roll's hop or a bounce started by the player
    MushroomJump,  // the bounce off a mushroom's cap
    Coin,          // a coin, or a gem, taken
    Candy,         // a chocolate, sweet or wrapped candy taken
    PowerUpPick,   // a power-up taken
    Bump,          // the flank of a tall item turned the runner back to her lane
    PlantGrow,     // a plant beside the track shot up out of the ground as she came
    RunOver,       // the run has ended: its sound, and the run's music stops
};

namespace RunSounds {
/// Plays a run sound; the listener decides how (and whether: sound off, no sound in the scene).
using Listener = void (*)(RunSound);
/// The one listener from now on (the scene's sound manager registers its own); null: none.
void Listen(Listener listener);
/// Tells the listener, if there is one.
void Play(RunSound sound);
} // namespace RunSounds

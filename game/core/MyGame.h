// MyGame: process-wide values of the game, above all the run state. They survive scene loads
// because they are statics; ResetGameStatics() puts them back as a process restart would.
#pragma once
#include <cstdint>

class MyGame {
public:
    /// The run state, stored as a 32-bit integer.
    enum class GameState : int32_t {
        None = 0,     // process start: no run has been set up yet
        Start = 1,    // "Game Play" is up and waits for the first touch
        Playing = 2,  // the run is live (also while frozen by pause or the save-me panel)
        Pause = 3,    // declared only: pausing freezes time and leaves the state at Playing
        GameOver = 4, // the run has ended
    };

    static inline GameState gameState = GameState::None;
    /// Best distance of the runs of this process (not loaded back at start-up).
    static inline int32_t bestScore = 0;
    static inline int32_t totalCoin = 0;
    static inline int32_t boostPowerCount = 0;
    static inline int32_t MegnetPowerCount = 0;
    static inline int32_t JetpackPowerCount = 0;

    /// Writes "Best Score", "Boost Power" and "Megnet Power".
    static void SaveGameSettings();
    /// Reads the same keys, each defaulting to the field's current value.
    static void LoadGameSettings();
    /// Deletes every key of the store, zeroes bestScore and saves the settings.
    static void Reset();
};

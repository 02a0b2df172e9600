// RunState: the run's counters and the fill of its power bars, one per "Game Play" scene. The run's
// code writes them (the runner its distance every frame, the collision dispatch what it counts, the
// powers their bars); the HUD shows them, the director records them at the end, the missions and
// objectives read them, and the state dump prints them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/object/Behaviour.h"

/// The HUD's three power bars; the flight bar is shared by the wings, the boom stick and the unicorn.
enum class PowerBar : uint8_t { Magnet, Flight, DoubleCoins };

class RunState : public eng::Behaviour {
public:
    static inline eng::Ref<RunState> instance;

    /// During the run the distance in whole units, every frame; from the game-over screen's
    /// opening until the next frame the final score.
    int32_t score = 0;
    /// Coins counted in this run (2 each under the multiplier).
    int32_t coinsCollected = 0;
    /// Gems and candies counted in this run.
    int32_t gemsCollected = 0;
    /// The run's final score, kept from the moment the game-over screen computes it (score holds
    /// it for one frame only); none before.
    std::optional<int32_t> finalScore;

    /// A power bar: how much of its power's time is left (1 full, drained a frame at a time), and
    /// whether it is up. A bar is put away when it has run out or its power ended early; it keeps
    /// the share it had then.
    struct Bar {
        float share = 0.0f;
        bool shown = false;
    };
    std::array<Bar, 3> bars{};
    Bar& bar(PowerBar which) { return bars[static_cast<size_t>(which)]; }
    const Bar& bar(PowerBar which) const { return bars[static_cast<size_t>(which)]; }

    void Awake() override { instance = this; }

    /// Distance shown for a runner at depth z along the whole track: whole units past z = 2, never
    /// negative.
    static int32_t DistanceFor(double z);
    /// distance + 10 per coin + 20 per gem, in wrapping 32-bit arithmetic.
    static int32_t FinalScore(int32_t distance, int32_t coins, int32_t gems);
};

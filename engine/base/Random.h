// Random: the engine's seedable random generator.
//
// All game randomness comes from here so a headless run with a seed repeats exactly. The mapping from
// raw bits to ranges is our own (std:: distributions differ between standard libraries).
#pragma once
#include <cstdint>

namespace eng {

class Random {
public:
    /// Restarts the sequence (the headless runner seeds once at start-up; default seed 1).
    static void Seed(uint64_t seed);
    /// Back to the sequence a process starts with, unseeded (tests, as a process restart would).
    static void Reset();
    /// Next raw 64-bit value (xoshiro256**).
    static uint64_t Next();
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float Value();
};

} // namespace eng

#include "engine/base/Random.h"

namespace eng {
namespace {
struct State {
    uint64_t s[4];
};
// The state a process starts with, before any seed.
constexpr State kProcessStart{{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull}};
State& St() {
    static State st = kProcessStart;
    return st;
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::Seed(uint64_t seed) {
    auto& st = St();
    // SplitMix advances `seed` on each pass, so the four words differ and cannot all be zero, a
    // state Next would never leave.
    for (auto& v : st.s) v = SplitMix(seed);
}

void Random::Reset() { St() = kProcessStart; }

uint64_t Random::Next() {
    auto& s = St().s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range draws nothing, so the sequence does not move on.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting: INT32_MIN to INT32_MAX spans 4294967295, too much for int32_t.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth caring about here.
    const uint64_t r = (Next() >> 32) * span >> 32;
    // For Range(1, 7) with upper bits 0x80000000, r is 3 and the result 4.
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(r));
}

// Dividing 24 bits by 2^24 - 1, not 2^24, lets exactly 1 come out.
float Random::Value() { return static_cast<float>(static_cast<double>(Next() >> 40) / static_cast<double>((1ull << 24) - 1)); }

float Random::Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }

} // namespace eng

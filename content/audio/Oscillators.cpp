#include "content/audio/Oscillators.h"

#include <array>
#include <cmath>
#include <numbers>

namespace synth {
namespace {
// How much of partial `k` is kept: all of it well under the edge, none at or over it, a raised
// cosine between.
double Keep(double partialHz, double rate) {
    const double from = kFadeFrom * rate, edge = kBandEdge * rate;
    if (partialHz <= from) return 1.0;
    if (partialHz >= edge) return 0.0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (partialHz - from) / (edge - from));
}

// The odd partials k = 1, 3, 5, ... of sin(k theta) (or cos) with weight 1/k^power, by the
// three-term recurrence (one multiply-add a partial instead of a sine): at full weight up to the
// fade, then faded up to the edge.
template <bool kCosine, int kPower>
double OddPartials(double cycles, double hz, double rate) {
    const double theta = 2.0 * std::numbers::pi * (cycles - std::floor(cycles));
    const double first = kCosine ? std::cos(theta) : std::sin(theta); // k = 1
    // 2 cos(2 theta), from the first partial alone.
    const double twice = kCosine ? 4.0 * first * first - 2.0 : 2.0 - 4.0 * first * first;
    double prev = kCosine ? first : -first; // the k = -1 term
    double cur = first;
    const double f = std::fabs(hz);
    if (f <= 0.0) return 0.0;
    // 1/k^power for every odd k a partial can have above 10 Hz (a table: a division a partial
    // would cost more than the rest of the partial). An array, not a vector: the sound bank's
    // worker may still be making clips while the process exits, after a vector would be freed.
    static const std::array<double, 4096> weights = [] {
        std::array<double, 4096> w{};
        for (size_t k = 1; k < w.size(); ++k) w[k] = kPower == 1 ? 1.0 / static_cast<double>(k) : 1.0 / (static_cast<double>(k) * k);
        return w;
    }();
    const auto weight = [&](int k) { return static_cast<size_t>(k) < weights.size() ? weights[static_cast<size_t>(k)] : 0.0; };
    double sum = 0.0;
    int k = 1;
    const double full = kFadeFrom * rate / f, edge = kBandEdge * rate / f;
    for (; k <= full; k += 2) {
        sum += cur * weight(k);
        const double next = twice * cur - prev;
        prev = cur;
        cur = next;
    }
    for (; k < edge; k += 2) {
        sum += cur * weight(k) * Keep(f * k, rate);
        const double next = twice * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}
} // namespace

double Square(double cycles, double hz, double rate) {
    return 4.0 / std::numbers::pi * OddPartials<false, 1>(cycles, hz, rate);
}

double Triangle(double cycles, double hz, double rate) {
    return 8.0 / (std::numbers::pi * std::numbers::pi) * OddPartials<true, 2>(cycles, hz, rate);
}

double NaiveSquare(double cycles) { return cycles - std::floor(cycles) < 0.5 ? 1.0 : -1.0; }

double NaiveTriangle(double cycles) { return 4.0 * std::fabs(cycles - std::floor(cycles) - 0.5) - 1.0; }

} // namespace synth

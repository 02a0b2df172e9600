#include "content/audio/Oscillators.h"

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
// three-term recurrence (one multiply-add a partial instead of a sine).
template <bool kCosine>
double OddPartials(double cycles, double hz, double rate, int power) {
    const double theta = 2.0 * std::numbers::pi * (cycles - std::floor(cycles));
    const double twice = 2.0 * std::cos(2.0 * theta);
    double prev = kCosine ? std::cos(theta) : -std::sin(theta); // the k = -1 term
    double cur = kCosine ? std::cos(theta) : std::sin(theta);   // k = 1
    double sum = 0.0;
    const double f = std::fabs(hz);
    for (int k = 1; f * k < kBandEdge * rate; k += 2) {
        const double weight = power == 1 ? 1.0 / k : 1.0 / (static_cast<double>(k) * k);
        sum += cur * weight * Keep(f * k, rate);
        const double next = twice * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}
} // namespace

double Square(double cycles, double hz, double rate) {
    return 4.0 / std::numbers::pi * OddPartials<false>(cycles, hz, rate, 1);
}

double Triangle(double cycles, double hz, double rate) {
    return 8.0 / (std::numbers::pi * std::numbers::pi) * OddPartials<true>(cycles, hz, rate, 2);
}

double NaiveSquare(double cycles) { return cycles - std::floor(cycles) < 0.5 ? 1.0 : -1.0; }

double NaiveTriangle(double cycles) { return 4.0 * std::fabs(cycles - std::floor(cycles) - 0.5) - 1.0; }

} // namespace synth

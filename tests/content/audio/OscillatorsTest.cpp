// The band-limited waves: nothing of them lands anywhere but on their own partials (a wave drawn
// sample by sample folds its high partials back between them), and they keep the drawn wave's shape.
#include "content/audio/Oscillators.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {
constexpr double kRate = 44100.0;

// Goertzel: the power at `hz` (a whole number of cycles in the signal, so no leakage).
double PowerAt(const std::vector<double>& s, double hz) {
    const double w = 2.0 * std::numbers::pi * hz / kRate, c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double x : s) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = static_cast<double>(s.size());
    // Mean square of the sinusoid at `hz` (half its squared amplitude).
    return 2.0 * (s1 * s1 + s2 * s2 - c * s1 * s2) / (n * n);
}

// The share of the signal's power that is not on a partial of `hz` under half the rate: what
// aliasing put between them. A second of signal at a whole frequency holds whole cycles of every
// partial and of every folded one, so Parseval's total minus the partials is exactly the rest.
double ShareOffPartials(const std::function<double(double cycles, double hz)>& wave, double hz) {
    std::vector<double> s(static_cast<size_t>(kRate));
    double total = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = wave(hz * static_cast<double>(i) / kRate, hz);
        total += s[i] * s[i];
    }
    total /= static_cast<double>(s.size());
    double onPartials = 0;
    for (double f = hz; f < kRate / 2; f += hz) onPartials += PowerAt(s, f);
    return (total - onPartials) / total;
}
} // namespace

TEST(Oscillators, BandLimitedWavesPutNothingBetweenTheirPartials) {
    struct Case {
        const char* name;
        std::function<double(double, double)> wave;
        double hz;
        double atMost, atLeast; // the share off the partials: the band-limited wave's most, the drawn one's least
        std::function<double(double, double)> drawn;
    };
    const std::vector<Case> cases = {
        {"square", [](double c, double f) { return synth::Square(c, f, kRate); }, 3001, 1e-9, 1e-2,
         [](double c, double) { return synth::NaiveSquare(c); }},
        {"low square", [](double c, double f) { return synth::Square(c, f, kRate); }, 397, 1e-9, 1e-3,
         [](double c, double) { return synth::NaiveSquare(c); }},
        {"triangle", [](double c, double f) { return synth::Triangle(c, f, kRate); }, 5003, 1e-9, 1e-4,
         [](double c, double) { return synth::NaiveTriangle(c); }},
    };
    for (const Case& c : cases) {
        EXPECT_LT(ShareOffPartials(c.wave, c.hz), c.atMost) << c.name << " at " << c.hz << " Hz";
        // The meter sees the folding of the wave drawn sample by sample, so it would see it here.
        EXPECT_GT(ShareOffPartials(c.drawn, c.hz), c.atLeast) << "drawn " << c.name << " at " << c.hz << " Hz";
    }
}

// Under the band edge every partial is there at its full weight: a low triangle is the drawn one
// to within half a percent (what the partials over the edge add at its corners), and a square's
// fundamental has the drawn square's 4/pi.
TEST(Oscillators, BandLimitedWavesKeepTheShape) {
    double most = 0;
    for (int i = 0; i < 2000; ++i) {
        const double cycles = 220.0 * i / kRate;
        most = std::max(most, std::fabs(synth::Triangle(cycles, 220.0, kRate) - synth::NaiveTriangle(cycles)));
    }
    EXPECT_LT(most, 0.006);
    std::vector<double> square(static_cast<size_t>(kRate));
    for (size_t i = 0; i < square.size(); ++i) square[i] = synth::Square(440.0 * static_cast<double>(i) / kRate, 440.0, kRate);
    EXPECT_NEAR(std::sqrt(2.0 * PowerAt(square, 440.0)), 4.0 / std::numbers::pi, 1e-6);
    // A sweep past the band edge fades its top partials out instead of switching them off.
    EXPECT_NEAR(synth::Square(0.25, 0.45 * kRate / 3.0 - 1.0, kRate), synth::Square(0.25, 0.45 * kRate / 3.0 + 1.0, kRate), 1e-3);
}

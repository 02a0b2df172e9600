// The loudness meter against signals whose readings are known: the broadcast standard's own
// filter coefficients at 48 kHz, its sine reading, its gates, and a peak that falls between samples.
#include "engine/audio/Loudness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {
using namespace eng::loudness;

std::vector<float> Sine(double hz, double amplitude, double seconds, int rate, double phase = 0.0) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase));
    return s;
}
// Rises and falls over 20 ms at the ends, so cutting the sine off does not ring.
std::vector<float> Tapered(std::vector<float> s, int rate) {
    const size_t ramp = static_cast<size_t>(0.02 * rate);
    for (size_t i = 0; i < ramp && i < s.size(); ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(ramp);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    return s;
}
void Append(std::vector<float>& to, const std::vector<float>& more) { to.insert(to.end(), more.begin(), more.end()); }
} // namespace

// The published 48 kHz coefficients of both stages, run as two biquads, give the meter's impulse
// response: the filter built from the analogue prototypes is that filter.
TEST(Loudness, KWeightingAt48kHzIsThePublishedFilter) {
    const double shelf[5] = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    const double cut[5] = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<float> impulse(2000, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<double> got = KWeighted(impulse, 48000);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    for (size_t n = 0; n < impulse.size(); ++n) {
        const double x = impulse[n];
        const double y = shelf[0] * x + shelf[1] * x1 + shelf[2] * x2 - shelf[3] * y1 - shelf[4] * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        const double v = cut[0] * y + cut[1] * u1 + cut[2] * u2 - cut[3] * v1 - cut[4] * v2;
        u2 = u1, u1 = y, v2 = v1, v1 = v;
        ASSERT_NEAR(got[n], v, 1e-7) << "sample " << n;
    }
}

// A full-scale 1 kHz sine reads -3.01 LUFS (its mean square is one half, and the K-weighting's
// gain at 1 kHz is what the -0.691 offset takes back), at both rates and at any level.
TEST(Loudness, ASineReadsItsLevelMinusThreeDecibels) {
    struct Case {
        double hz, dbfs;
        int rate;
    };
    for (const Case c : {Case{1000, 0, 48000}, Case{997, 0, 44100}, Case{997, -20, 44100}, Case{1000, -36, 48000}}) {
        const double amplitude = std::pow(10.0, c.dbfs / 20.0);
        const auto s = Sine(c.hz, amplitude, 10.0, c.rate);
        EXPECT_NEAR(Integrated(s, c.rate), c.dbfs - 3.01, 0.02) << c.hz << " Hz at " << c.dbfs << " dBFS, " << c.rate;
        EXPECT_NEAR(MaxMomentary(s, c.rate), c.dbfs - 3.01, 0.02) << c.hz << " Hz at " << c.dbfs << " dBFS, " << c.rate;
    }
    // The low cut: a 20 Hz rumble at full scale reads far quieter than the same tone at 1 kHz.
    EXPECT_LT(Integrated(Sine(20, 1.0, 10.0, 44100), 44100), -3.01 - 10.0);
}

// The relative gate leaves out what is 10 LU under the rest (the quiet half does not pull the
// reading down); the absolute gate leaves out near-silence; nothing passing reads as silent.
TEST(Loudness, TheGatesLeaveOutQuietStretches) {
    constexpr int kRate = 44100;
    std::vector<float> loudThenQuiet = Sine(1000, 0.1, 10.0, kRate);
    Append(loudThenQuiet, Sine(1000, 0.001, 10.0, kRate));
    // Blocks every 100 ms: 97 wholly loud ones, three straddling the change (3/4, 1/2 and 1/4 loud)
    // that pass the gate too, and the quiet ones that do not.
    EXPECT_NEAR(Integrated(loudThenQuiet, kRate), -23.01 + 10.0 * std::log10(98.5 / 100.0), 0.02);

    std::vector<float> withSilence = Sine(1000, 0.1, 5.0, kRate);
    Append(withSilence, std::vector<float>(10 * kRate, 0.0f));
    // 47 loud blocks and the three straddling the end; the silent ones fail the absolute gate.
    EXPECT_NEAR(Integrated(withSilence, kRate), -23.01 + 10.0 * std::log10(48.5 / 50.0), 0.02);

    EXPECT_EQ(Integrated(std::vector<float>(kRate, 0.0f), kRate), kSilent);
    EXPECT_EQ(Integrated(Sine(1000, 0.0001, 5.0, kRate), kRate), kSilent) << "-80 dBFS is under the absolute gate";
    EXPECT_EQ(Integrated(Sine(1000, 0.5, 0.3, kRate), kRate), kSilent) << "shorter than one block";
}

// A 100 ms tone in silence fills a quarter of a 400 ms window: 6 dB under its own level. A clip
// shorter than the window is measured over its own length.
TEST(Loudness, MomentaryLoudnessOfAShortSound) {
    constexpr int kRate = 44100;
    std::vector<float> burst(kRate, 0.0f);
    Append(burst, Sine(1000, 0.5, 0.1, kRate));
    Append(burst, std::vector<float>(kRate, 0.0f));
    const double tone = 20.0 * std::log10(0.5) - 3.01;
    EXPECT_NEAR(MaxMomentary(burst, kRate), tone - 6.02, 0.05);
    EXPECT_NEAR(MaxMomentary(Sine(1000, 0.5, 0.1, kRate), kRate), tone, 0.05);
}

// At a quarter of the rate with a 45 degree phase every sample lands at 0.707 of the crest; the
// rebuilt waveform reaches the crest.
TEST(Loudness, TruePeakFindsTheCrestBetweenSamples) {
    const auto s = Tapered(Sine(44100.0 / 4.0, 0.9, 0.5, 44100, std::numbers::pi / 4.0), 44100);
    float samplePeak = 0.0f;
    for (float v : s) samplePeak = std::max(samplePeak, std::fabs(v));
    EXPECT_NEAR(samplePeak, 0.9 * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(TruePeak(s), 0.9, 0.01);
    EXPECT_NEAR(TruePeak(Tapered(Sine(100, 0.5, 0.5, 44100), 44100)), 0.5, 1e-3) << "a slow wave peaks where its samples do";
}

#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::loudness {
namespace {
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double operator()(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages come from their analogue prototypes, so the filter is the same curve at any
// rate (at 48 kHz these give the published coefficients to the last digit printed).
Biquad HeadShelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
Biquad LowCut(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilent; }
} // namespace

std::vector<double> KWeighted(std::span<const float> samples, int rate) {
    Biquad shelf = HeadShelf(rate), cut = LowCut(rate);
    std::vector<double> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = cut(shelf(samples[i]));
    return out;
}

double Integrated(std::span<const float> samples, int rate) {
    const std::vector<double> k = KWeighted(samples, rate);
    const size_t block = static_cast<size_t>(std::lround(0.4 * rate)), hop = block / 4;
    if (k.size() < block) return kSilent;
    std::vector<double> blocks; // mean squares
    for (size_t start = 0; start + block <= k.size(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) sum += k[i] * k[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (Lufs(z) > gate) sum += z, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return kSilent;
    return Lufs(gatedMean(Lufs(absolute) - 10.0));
}

double MaxMomentary(std::span<const float> samples, int rate, double window) {
    const std::vector<double> k = KWeighted(samples, rate);
    if (k.empty()) return kSilent;
    const size_t w = std::min(k.size(), static_cast<size_t>(std::max(1L, std::lround(window * rate))));
    std::vector<double> prefix(k.size() + 1, 0.0);
    for (size_t i = 0; i < k.size(); ++i) prefix[i + 1] = prefix[i] + k[i] * k[i];
    double most = 0;
    for (size_t end = w; end <= k.size(); ++end) most = std::max(most, prefix[end] - prefix[end - w]);
    return Lufs(most / static_cast<double>(w));
}

double TruePeak(std::span<const float> samples) {
    constexpr int kPhases = 4, kHalf = 12; // 24 taps per phase
    double taps[kPhases][2 * kHalf];
    for (int p = 1; p < kPhases; ++p) {
        const double frac = static_cast<double>(p) / kPhases;
        double sum = 0;
        for (int j = 0; j < 2 * kHalf; ++j) {
            const double x = static_cast<double>(j - kHalf + 1) - frac; // distance from the point
            const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double hann = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kHalf);
            taps[p][j] = sinc * hann;
            sum += taps[p][j];
        }
        for (double& t : taps[p]) t /= sum;
    }
    double peak = 0;
    const long n = static_cast<long>(samples.size());
    for (long i = 0; i < n; ++i) {
        peak = std::max(peak, std::fabs(static_cast<double>(samples[static_cast<size_t>(i)])));
        // Points between sample i and i + 1.
        for (int p = 1; p < kPhases; ++p) {
            double v = 0;
            for (int j = 0; j < 2 * kHalf; ++j) {
                const long at = i + j - kHalf + 1;
                if (at >= 0 && at < n) v += taps[p][j] * samples[static_cast<size_t>(at)];
            }
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

double Db(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : kSilent; }

std::vector<float> ToFloat(std::span<const int16_t> samples) {
    std::vector<float> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32768.0f;
    return out;
}

} // namespace eng::loudness

// Loudness: how loud a mono signal is to the ear, as broadcast meters measure it (K-weighting,
// then the mean square over 400 ms blocks with the absolute and the relative gate), and how high
// its peaks reach once rebuilt between the samples (4x oversampled). Used to stage the sound
// bank's clips against each other and to check that the mix never reaches full scale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace eng::loudness {

/// A level of -inf: nothing passed the gates (silence, or too short to measure).
inline constexpr double kSilent = -1.0e9;

/// The signal through the K-weighting filter (the head's high shelf, then the low cut), at `rate`.
std::vector<double> KWeighted(std::span<const float> samples, int rate);

/// Integrated loudness in LUFS: 400 ms blocks every 100 ms, gated at -70 LUFS and then at 10 LU
/// under the mean of the blocks that passed. kSilent when no block passes (or the signal is
/// shorter than a block).
double Integrated(std::span<const float> samples, int rate);

/// The loudest window of `window` seconds (400 ms is the momentary loudness), stepped sample by
/// sample; a signal shorter than the window is measured over its own length. In LUFS.
double MaxMomentary(std::span<const float> samples, int rate, double window = 0.4);

/// The largest magnitude of the signal rebuilt at four times the rate (windowed-sinc
/// interpolation), the original samples included: what a converter's output would reach.
double TruePeak(std::span<const float> samples);

/// A level (linear, 1 = full scale) in dB.
double Db(double linear);

/// 16-bit samples as floats (full scale 1).
std::vector<float> ToFloat(std::span<const int16_t> samples);

} // namespace eng::loudness

// Oscillators: the bank's waveforms with hard edges, made band-limited. A square or a triangle
// drawn sample by sample has partials far above half the sample rate, and those fold back as
// inharmonic whistles; these sum the waveform's own partials instead, only those under the band
// edge (a little below half the rate, faded in over the last stretch so a sweep never switches
// one on with a click). Every value depends on the phase and the frequency alone, so a clip can
// be made in any slices and comes out the same.
#pragma once

namespace synth {

/// Partials at or above this fraction of the rate are left out; from kFadeFrom they fade out.
inline constexpr double kBandEdge = 0.45, kFadeFrom = 0.41;

/// A square wave of peak 1, high for the first half of each cycle. `cycles` is the phase in
/// cycles, `hz` the frequency at this instant (it picks how many partials fit).
double Square(double cycles, double hz, double rate);
/// A triangle of peak 1, at +1 where a cycle starts and -1 halfway.
double Triangle(double cycles, double hz, double rate);
/// The same waves with every partial, aliasing and all (tests compare the two).
double NaiveSquare(double cycles);
double NaiveTriangle(double cycles);

} // namespace synth

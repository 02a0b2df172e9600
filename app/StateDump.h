// StateDump: the one-line JSON picture of a session that the `dump` command prints.
//
// Keys always come in the same order and every key is always present; a value that does not apply
// (no runner in this scene, no HUD) is null. Positions, clocks and stored floats are rounded so that
// the same seed and script print the same bytes on every run.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class StateDump {
public:
    /// The state now, between frames. Takes the log lines and sounds since the previous capture,
    /// so two captures in a row report each line and sound once.
    static nlohmann::ordered_json Capture();
    /// `Capture()` as one line of JSON (invalid UTF-8 in names or values is replaced, never thrown).
    static std::string CaptureLine();
    /// The dump's "track": the tagged trigger volumes from 5 units behind the runner to 150 ahead,
    /// nearest first, each {"tag","lane","min","max"} in the runner's frame along the track; null
    /// without a runner.
    static nlohmann::ordered_json Track();
    /// `v` rounded to 3 decimals (and -0 to 0), as the dump prints positions and clocks.
    static double Round3(double v);
};

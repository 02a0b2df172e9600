// ScriptParser: turns one line of a session script into a ScriptCommand.
//
// One command a line; `#` starts a comment (outside double quotes); blank lines are skipped. A name
// or key with spaces may be written in double quotes (`\"` and `\\` escape inside them); the names
// of `scene` and `click` and the value of `prefs set KEY string` may also be the plain rest of the
// line. Scene names and positions are checked against the build list as the line is parsed, so the
// scenes must be registered first.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Clock.h"

/// A line that is not a valid command, or a command that cannot run (`click` on a missing widget).
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

enum class ScriptOp {
    Scene,
    Wait,
    Frames,
    Press,
    Release,
    Tap,
    Swipe,
    Key,
    Click,
    PrefsSet,
    PrefsDeleteAll,
    AdsFill,
    AdsReward,
    AdsClose,
    Screenshot,
    Dump,
    Date,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Dump;
    int line = 0;
    std::string text;         // widget name, preference key or screenshot path
    int sceneIndex = -1;      // `scene`: build position (names are resolved while parsing)
    double seconds = 0.0;     // `wait`
    int64_t frames = 0;       // `frames`
    eng::Vec2 point{0.0f};    // `press`, `release`, `tap`: canvas pixels, origin bottom left
    eng::Vec2 direction{0.0f}; // `swipe`: unit vector on the canvas
    eng::Key key = eng::Key::Count;
    bool on = false;          // `ads fill`
    eng::PrefValue value;     // `prefs set`
    eng::CalendarDate date;   // `date`
};

class ScriptParser {
public:
    /// The command on `text`, or nullopt for a blank or comment line; throws ScriptError naming `line`.
    static std::optional<ScriptCommand> Parse(std::string_view text, int line);
    /// One line per command with its arguments, for usage texts.
    static std::string CommandSummary();
};

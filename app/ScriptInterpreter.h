// ScriptInterpreter: runs session scripts (see ScriptParser for the syntax) against the live engine.
//
// The same interpreter drives the headless runner, the scenario tests and, later, the windowed game;
// what differs between them sits behind ScriptHooks (how a frame is run, how a screenshot is taken).
// Commands run between frames. `press`, `release` and `key` only queue input for the next frame;
// `tap`, `swipe` and `click` run the frames of their gesture, release included, so a `dump` right
// after them already sees what the gesture did. `dump` lines go to `out`, everything else to `err`.
// Execute runs a command's frames back to back; a loop that must give each frame back to its host
// (a browser draws between animation frames) starts the command and steps its frames one by one,
// with the very same input in the very same frames.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/AdsFake.h"
#include "app/ScriptParser.h"

struct ScriptHooks {
    /// Runs one frame of `seconds`; unset means eng::Engine::Frame.
    std::function<void(double seconds)> frame;
    /// Saves the game view as a PNG at `path`; returns "" or why it failed. Unset: there is no game view.
    std::function<std::string(const std::string& path)> screenshot;
};

class ScriptInterpreter {
public:
    /// Exit codes of a whole script run.
    static constexpr int kOk = 0, kScriptError = 2;
    /// The canvas point every swipe starts from, how far it drags and for how long.
    static constexpr float kSwipeStartX = 360.0f, kSwipeStartY = 640.0f, kSwipeLength = 120.0f;
    static constexpr double kSwipeSeconds = 0.1;
    /// The most frames one command runs (the largest `frames N`).
    static constexpr int64_t kMaxFrames = 2147483647;

    /// Frames of `frameSeconds` that cover `seconds` (`wait`): never more than kMaxFrames, 0 for
    /// nothing to wait, whatever the two numbers are.
    static int64_t FramesFor(double seconds, double frameSeconds);

    /// `frameSeconds` is the time of every frame the script runs (> 0).
    /// `ads` is the advertising SDK the `ads` commands drive (the session's current one).
    ScriptInterpreter(double frameSeconds, std::ostream& out, std::ostream& err, AdsModel& ads, ScriptHooks hooks = {});

    /// Parses the whole script first, then runs it; a script error prints
    /// "script error at line N: ..." to `err` and returns kScriptError, otherwise kOk.
    int RunText(std::string_view script);
    /// Runs `in` line by line as it arrives (a bot on a pipe sees each dump at once); same results.
    int RunStream(std::istream& in);
    /// Parses and runs one line; throws ScriptError.
    void RunLine(std::string_view text, int line);
    /// Runs one parsed command; throws ScriptError (`click` on a missing widget).
    void Execute(const ScriptCommand& command);

    /// Starts one parsed command: whatever takes no frame happens at once, and the frames of
    /// `wait`, `frames`, `tap`, `swipe` and `click` are left pending for StepFrame. Throws
    /// ScriptError as Execute does. Only when nothing is pending.
    void Start(const ScriptCommand& command);
    /// Runs the next pending frame, with the input its gesture gives that frame. Does nothing when
    /// nothing is pending.
    void StepFrame();
    /// True while the started command has frames left (never once the game asked to quit).
    bool pending() const { return next_ < total_ && !stopped_; }

    /// True once the game asked to quit; the rest of the script is skipped from then on.
    bool stopped() const { return stopped_; }

    /// For a host whose session still writes lines after the script (the quit steps' log): the
    /// error line is kept, not written, so that the host prints it last, where a tool reading the
    /// last line finds it.
    void HoldErrorReport() { holdReport_ = true; }
    /// The held "script error at line N: ..." line with its newline, or "".
    const std::string& heldReport() const { return heldReport_; }

private:
    // What the pending frames of a command do besides running: nothing (wait, frames), a tap's
    // press and release, or a swipe's press, drag and release.
    enum class Gesture { None, Tap, Swipe };

    void Begin(Gesture gesture, int64_t frames, eng::Vec2 from = {}, eng::Vec2 to = {});
    bool CheckQuit(int line);
    int Report(const ScriptError& e);

    double frameSeconds_;
    std::ostream& out_;
    std::ostream& err_;
    AdsModel& ads_;
    ScriptHooks hooks_;
    bool stopped_ = false;
    bool holdReport_ = false;
    std::string heldReport_;
    Gesture gesture_ = Gesture::None;
    int64_t next_ = 0, total_ = 0; // the next pending frame and how many the command has
    eng::Vec2 from_{0.0f}, to_{0.0f};
};

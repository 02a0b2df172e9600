#include "app/ScriptInterpreter.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include <fmt/format.h>

#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/App.h"
#include "engine/services/Clock.h"
#include "engine/ui/Widgets.h"

namespace {
// A count of frames held as a double until it is known to fit: casting one beyond int64 is undefined.
int64_t ClampFrames(double frames) {
    // Written as a negated comparison so that nan also gives 0 frames.
    if (!(frames > 0.0)) return 0;
    if (!(frames < static_cast<double>(ScriptInterpreter::kMaxFrames))) return ScriptInterpreter::kMaxFrames;
    return static_cast<int64_t>(frames);
}
} // namespace

// Part of a frame counts as a whole one: 0.31 s at 1/60 s is 18.6 frames and becomes 19. A wait of
// 0 gives no frames.
int64_t ScriptInterpreter::FramesFor(double seconds, double frameSeconds) {
    if (!(frameSeconds > 0.0)) return 0;
    // The small allowance keeps `wait 1` at 1/60 s from becoming 61 frames through rounding.
    return ClampFrames(std::ceil(seconds / frameSeconds - 1e-6));
}

ScriptInterpreter::ScriptInterpreter(double frameSeconds, std::ostream& out, std::ostream& err, AdsModel& ads,
                                     ScriptHooks hooks)
    : frameSeconds_(frameSeconds), out_(out), err_(err), ads_(ads), hooks_(std::move(hooks)) {
    // A caller may supply its own way to run a frame; without one the engine is stepped directly.
    if (!hooks_.frame) hooks_.frame = [](double s) { eng::Engine::Frame(s); };
}

int ScriptInterpreter::Report(const ScriptError& e) {
    std::string report = fmt::format("script error at line {}: {}\n", e.line(), e.what());
    if (holdReport_) heldReport_ = std::move(report);
    else err_ << report << std::flush;
    return kScriptError;
}

// Called after each command. A quit skips the remaining commands but is not a failure: the exit
// code stays kOk.
bool ScriptInterpreter::CheckQuit(int line) {
    if (!stopped_) return false;
    err_ << fmt::format("the game quit during line {}; the rest of the script is skipped\n", line) << std::flush;
    return true;
}

int ScriptInterpreter::RunText(std::string_view script) {
    // Parse everything before running anything: a typo near the end should not cost a long run.
    std::vector<ScriptCommand> commands;
    try {
        int line = 0;
        size_t pos = 0;
        // With `<=` the piece after a final newline is read as one more, empty line. For "a\n",
        // `pos` goes 0, 2, 3, and the loop ends after the empty line at 2.
        while (pos <= script.size()) {
            const size_t end = std::min(script.find('\n', pos), script.size());
            ++line;
            if (auto c = ScriptParser::Parse(script.substr(pos, end - pos), line)) commands.push_back(std::move(*c));
            pos = end + 1;
        }
    } catch (const ScriptError& e) {
        return Report(e);
    }
    for (const ScriptCommand& c : commands) {
        try {
            // Some errors only show while running, such as a click on a widget that is not there;
            // the commands before it have already taken effect.
            Execute(c);
        } catch (const ScriptError& e) {
            return Report(e);
        }
        if (CheckQuit(c.line)) break;
    }
    return kOk;
}

// Each line runs before the next is read, so a program feeding the pipe can wait for a dump before
// it decides what to send.
int ScriptInterpreter::RunStream(std::istream& in) {
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        try {
            RunLine(text, line);
        } catch (const ScriptError& e) {
            return Report(e);
        }
        if (CheckQuit(line)) break;
    }
    return kOk;
}

void ScriptInterpreter::RunLine(std::string_view text, int line) {
    if (auto c = ScriptParser::Parse(text, line)) Execute(*c);
}

void ScriptInterpreter::Begin(Gesture gesture, int64_t frames, eng::Vec2 from, eng::Vec2 to) {
    gesture_ = gesture;
    next_ = 0;
    total_ = frames;
    from_ = from;
    to_ = to;
}

void ScriptInterpreter::StepFrame() {
    if (!pending()) return;
    // Input is queued before the frame below runs, so step `i` is what that frame sees.
    const int64_t i = next_++;
    switch (gesture_) {
    case Gesture::None: break;
    case Gesture::Tap:
        if (i == 0) eng::Input::QueuePointerDown(from_);
        else eng::Input::QueuePointerUp(from_);
        break;
    case Gesture::Swipe: {
        // The press has a frame of its own; the drag is spread over the rest, the release comes
        // with the last step.
        if (i == 0) {
            eng::Input::QueuePointerDown(from_);
            break;
        }
        // Start gives a swipe at least one step, so this never divides by zero. With 6 steps
        // `total_` is 7: frame 0 presses, frames 1 to 6 move to 1/6, 2/6 and so on up to the full
        // length.
        const int64_t steps = total_ - 1;
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        eng::Input::QueuePointerMove(from_ + (to_ - from_) * t);
        if (i == steps) eng::Input::QueuePointerUp(to_);
        break;
    }
    }
    hooks_.frame(frameSeconds_);
    // Read after every frame and nowhere else, so a quit is noticed only once a frame has run.
    stopped_ = eng::App::QuitRequested();
}

void ScriptInterpreter::Execute(const ScriptCommand& c) {
    Start(c);
    while (pending()) StepFrame();
}

void ScriptInterpreter::Start(const ScriptCommand& c) {
    // Clears the previous gesture, so a command that returns without its own Begin takes no
    // frames.
    Begin(Gesture::None, 0);
    switch (c.op) {
    case ScriptOp::Scene:
        eng::SceneManager::LoadSceneNow(c.sceneIndex);
        return;
    case ScriptOp::Wait: Begin(Gesture::None, FramesFor(c.seconds, frameSeconds_)); return;
    case ScriptOp::Frames: Begin(Gesture::None, c.frames); return;
    // Press, release and key only queue their input; a later command has to run the frame that
    // carries it.
    case ScriptOp::Press: eng::Input::QueuePointerDown(c.point); return;
    case ScriptOp::Release: eng::Input::QueuePointerUp(c.point); return;
    case ScriptOp::Tap: Begin(Gesture::Tap, 2, c.point); return;
    case ScriptOp::Swipe: {
        // The drag takes the frames of 0.1 s (at least one) after the press's own frame.
        const eng::Vec2 start{kSwipeStartX, kSwipeStartY};
        // At a frame time of 1/3 s the quotient 0.3 rounds to 0, and the minimum still gives one
        // step of drag.
        const int64_t steps = std::max<int64_t>(1, ClampFrames(std::round(kSwipeSeconds / frameSeconds_)));
        Begin(Gesture::Swipe, 1 + steps, start, start + c.direction * kSwipeLength);
        return;
    }
    case ScriptOp::Key: eng::Input::QueueKeyDown(c.key); return;
    case ScriptOp::Click: {
        // The widget is looked up and its centre taken once, before the tap's two frames; a widget
        // that moves meanwhile is not followed.
        eng::GameObject* widget = eng::UIRouter::FindWidget(c.text);
        const auto* rect = widget ? widget->GetComponent<eng::RectTransform>() : nullptr;
        if (!rect) throw ScriptError(c.line, fmt::format("no active widget named \"{}\"", c.text));
        Begin(Gesture::Tap, 2, rect->CanvasRect().center());
        return;
    }
    case ScriptOp::PrefsSet: eng::Prefs::Store().Set(c.text, c.value); return;
    case ScriptOp::PrefsDeleteAll: eng::Prefs::DeleteAll(); return;
    case ScriptOp::AdsFill: ads_.SetFill(c.on); return;
    case ScriptOp::AdsReward:
    case ScriptOp::AdsClose: {
        // A refusal is only a note: the script goes on, and its exit code does not change.
        const bool reward = c.op == ScriptOp::AdsReward;
        std::string why;
        if (!(reward ? ads_.FinishRewarded(why) : ads_.CloseShowing(why)))
            err_ << fmt::format("ads {}: {}; nothing happened\n", reward ? "reward" : "close", why) << std::flush;
        return;
    }
    case ScriptOp::Screenshot: {
        if (!hooks_.screenshot) {
            err_ << fmt::format("screenshot: a headless session has no game view; {} was not written\n", c.text)
                 << std::flush;
            return;
        }
        if (const std::string why = hooks_.screenshot(c.text); !why.empty())
            err_ << fmt::format("screenshot: could not save {}: {}\n", c.text, why) << std::flush;
        return;
    }
    // Flushed at once so that a reader on a pipe gets the line before the next command runs.
    case ScriptOp::Dump: out_ << StateDump::CaptureLine() << '\n' << std::flush; return;
    case ScriptOp::Date: eng::Clock::SetDate(c.date); return;
    }
}

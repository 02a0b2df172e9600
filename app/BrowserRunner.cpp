#include "app/BrowserRunner.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <memory>
#include <sstream>

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <fmt/format.h>

#include "app/ScriptInterpreter.h"
#include "app/StateDump.h"
#include "app/WindowedRunner.h"
#include "content/audio/SoundBank.h"
#include "engine/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Localization.h"
#include "engine/services/UrlOpener.h"
#include "game/ads/HouseAdsSdk.h"

// The page's side (platform/web/page.js): each call reaches a function it put on Module.
EM_JS(void, mr_page_first_frame, (), { Module.mrFirstFrame(); });
EM_JS(void, mr_page_save_profile, (), { Module.mrSaveProfile(); });
EM_JS(void, mr_page_run_done, (int id, const char* replies, const char* notes, const char* error), {
    Module.mrRunDone(id, UTF8ToString(replies), UTF8ToString(notes), error ? UTF8ToString(error) : null);
});
EM_JS(void, mr_page_ended, (int code), { Module.mrEnded(code); });

namespace {

// About a millisecond of a phone's frame: the bank is made in under three seconds of the splash.
constexpr size_t kSoundSamplesPerFrame = 8192;

struct PageRun {
    int id = 0;
    std::string text;
    size_t pos = 0; // where the next line starts
    int line = 0;
    bool Done() const { return pos > text.size(); }
};

struct Session {
    HeadlessOptions options;
    std::ostringstream replies, notes;
    std::unique_ptr<ScriptInterpreter> interpreter;
    std::deque<PageRun> runs;
    double lastSeconds = 0.0;
    bool drawn = false, hidden = false, resumed = false;
    uint64_t savedCommits = 0;
};

std::unique_ptr<Session>& S() {
    static std::unique_ptr<Session> s;
    return s;
}

double NowSeconds() { return emscripten_get_now() / 1000.0; }

void FinishRun(const std::string& error) {
    Session& s = *S();
    const PageRun run = std::move(s.runs.front());
    s.runs.pop_front();
    const std::string replies = s.replies.str(), notes = s.notes.str();
    s.replies.str("");
    s.notes.str("");
    if (s.runs.empty()) eng::UrlOpener::SetMode(eng::UrlOpener::Mode::System);
    mr_page_run_done(run.id, replies.c_str(), notes.c_str(), error.empty() ? nullptr : error.c_str());
}

// Starts the run's commands that take no frame, up to the first that does or the end.
void StartCommands(PageRun& run) {
    Session& s = *S();
    while (!s.interpreter->pending() && !s.interpreter->stopped() && !run.Done()) {
        const size_t end = std::min(run.text.find('\n', run.pos), run.text.size());
        const std::string_view line = std::string_view(run.text).substr(run.pos, end - run.pos);
        run.pos = end + 1;
        ++run.line;
        if (auto command = ScriptParser::Parse(line, run.line)) s.interpreter->Start(*command);
    }
}

// One step of the oldest run: true when it ran a frame. A run ends as soon as its last command
// has, so its replies say exactly what the script saw.
bool AdvanceRun() {
    Session& s = *S();
    PageRun& run = s.runs.front();
    bool ran = false;
    try {
        StartCommands(run);
        if (s.interpreter->pending()) {
            s.interpreter->StepFrame();
            ran = true;
            StartCommands(run);
        }
    } catch (const ScriptError& e) {
        FinishRun(fmt::format("script error at line {}: {}", e.line(), e.what()));
        return ran;
    }
    if (s.interpreter->stopped()) {
        s.notes << fmt::format("the game quit during line {}; the rest of the script is skipped\n", run.line);
        FinishRun({});
    } else if (!s.interpreter->pending() && run.Done()) {
        FinishRun({});
    }
    return ran;
}

void End(int code) {
    emscripten_cancel_main_loop();
    Session& s = *S();
    while (!s.runs.empty()) FinishRun("the game has ended");
    s.interpreter.reset();
    WindowedRunner::Close();
    // Whatever the last frames wrote goes to IndexedDB too.
    if (eng::Prefs::StoredCommits() != s.savedCommits) mr_page_save_profile();
    mr_page_ended(code);
}

void Step() {
    Session& s = *S();
    if (!WindowedRunner::PumpEvents()) {
        End(0);
        return;
    }
    const double now = NowSeconds();
    // Back from a hidden tab the clock has jumped; the game goes on from where it stood.
    const double seconds = s.resumed ? s.options.frameSeconds : now - s.lastSeconds;
    s.lastSeconds = now;
    s.resumed = false;

    // No threads here: the sound bank is made a slice a frame while the splash shows.
    SoundBank::MakeSome(kSoundSamplesPerFrame);
    bool ran = false;
    while (!ran && !s.runs.empty()) ran = AdvanceRun();
    if (!ran) WindowedRunner::PlayFrame(seconds);
    if (eng::Engine::QuitRequested()) {
        End(0);
        return;
    }
    if (const uint64_t commits = eng::Prefs::StoredCommits(); commits != s.savedCommits) {
        s.savedCommits = commits;
        mr_page_save_profile();
    }
    if (!s.drawn) {
        s.drawn = true;
        mr_page_first_frame();
    }
}

} // namespace

int BrowserRunner::Start() {
    auto s = std::make_unique<Session>();
    s->options.prefs = std::string(kProfileDir) + "/profile.sqlite3";
    if (const int code = WindowedRunner::Open(s->options, "WebGL"); code != HeadlessRunner::kOk) {
        mr_page_ended(code);
        return code;
    }
    ScriptHooks hooks;
    hooks.screenshot = WindowedRunner::Screenshot;
    s->interpreter = std::make_unique<ScriptInterpreter>(s->options.frameSeconds, s->replies, s->notes,
                                                         WindowedRunner::Ads(), hooks);
    s->lastSeconds = NowSeconds();
    s->savedCommits = eng::Prefs::StoredCommits();
    S() = std::move(s);
    // 0 frames a second: the browser's animation frames set the pace, as vsync does on a desktop.
    emscripten_set_main_loop(Step, 0, 0);
    return HeadlessRunner::kOk;
}

void BrowserRunner::QueueRun(int id, std::string text) {
    if (!S() || !S()->interpreter) {
        mr_page_run_done(id, "", "", "the game is not running");
        return;
    }
    // Scripted frames open no links, as scripted windows do: they are for pictures and tests.
    eng::UrlOpener::SetMode(eng::UrlOpener::Mode::Record);
    S()->runs.push_back(PageRun{id, std::move(text)});
}

std::string BrowserRunner::DumpNow() {
    if (!S() || !S()->interpreter) return "null";
    return StateDump::CaptureLine();
}

std::string BrowserRunner::ScreenshotNow(const std::string& path) {
    if (!S() || !S()->interpreter) return "the game is not running";
    return WindowedRunner::Screenshot(path);
}

void BrowserRunner::LetGo() {
    if (!S() || !S()->interpreter) return;
    emscripten_pause_main_loop();
    eng::Prefs::CommitFrame();
    S()->savedCommits = eng::Prefs::StoredCommits();
}

void BrowserRunner::SetHidden(bool hidden) {
    if (!S() || !S()->interpreter || S()->hidden == hidden) return;
    S()->hidden = hidden;
    if (!hidden) S()->resumed = true;
    WindowedRunner::SetVisible(!hidden);
}

// What the page calls (platform/web/page.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void mr_web_run(int id, const char* text) { BrowserRunner::QueueRun(id, text ? text : ""); }

EMSCRIPTEN_KEEPALIVE const char* mr_web_dump() {
    static std::string line;
    line = BrowserRunner::DumpNow();
    return line.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* mr_web_screenshot(const char* path) {
    static std::string error;
    error = BrowserRunner::ScreenshotNow(path ? path : "");
    return error.c_str();
}

EMSCRIPTEN_KEEPALIVE void mr_web_set_hidden(int hidden) { BrowserRunner::SetHidden(hidden != 0); }

EMSCRIPTEN_KEEPALIVE void mr_web_let_go() { BrowserRunner::LetGo(); }

// What the page's "turn your phone" overlay says, in the player's language.
EMSCRIPTEN_KEEPALIVE const char* mr_web_turn_text() {
    static std::string text;
    text = eng::Localization::Get("Turn your phone upright to play");
    return text.c_str();
}

} // extern "C"

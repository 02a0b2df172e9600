// Whole "Game Play" sessions driven in-process through the script interpreter, as the headless
// runner drives them: the gestures, the frames they cost, the dump, and the script errors.
#include "app/HeadlessRunner.h"
#include "app/ScriptInterpreter.h"
#include "app/StateDump.h"
#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/App.h"
#include "game/core/GameStatics.h"
#include "game/track/BlockManager.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// These tests play sessions inside the test process: SetUp brings the engine, the game's static
// state, the preferences and the sound back to a known start and loads the run scene. Run then
// feeds a script to a new interpreter, whose dumps collect in one stream and its messages in
// another. Tests read the parsed dumps and compare them in script order. Because the engine is
// shared static state, a session goes on from one Run to the next within a test, and so does the
// text in the streams. The parser tests at the end need no session, only the registered scenes
// that scene names are checked against.
class HeadlessScenario : public ::testing::Test {
protected:
    // The order matters: the old state is cleared first, the store and sound are set before the
    // session begins, and the scenes are registered before one is loaded by name. The block
    // manager is reached last, through the instance that belongs to the loaded scene.
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Engine::ResetForTests();
        ResetGameStatics();
        // A new store for each test, so that preferences one script sets are not found by the next
        // test.
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
        eng::Audio::UseBackend(nullptr);
        RegisterScenes();
        HeadlessRunner::BeginSession(1);
        // The session opens at the splash; these sessions are about the run.
        eng::SceneManager::LoadSceneNow("Game Play");
        eng::Log::TakeNew(); // earlier tests' lines are not this session's
        // Most sessions here are about the script and the dump, not about surviving the track.
        BlockManager::instance->testBlocks = {&EmptyBlock()};
    }
    // The shipped blocks, as a player meets them; before the first frame, which builds the ring.
    static void RealTrack() { BlockManager::instance->testBlocks.clear(); }
    // Echo is a global setting of the log, so it is switched back on for other tests in the same
    // process.
    void TearDown() override { eng::Log::SetEcho(true); }

    // Runs `script` at 1/60 s per frame; the dumps it printed, parsed.
    std::vector<json> Run(std::string_view script, double frameSeconds = 1.0 / 60.0, ScriptHooks hooks = {}) {
        // The interpreter lasts for one call, but it writes to the fixture's streams and drives
        // the one engine. A second Run in a test therefore continues the same session with a new
        // interpreter.
        ScriptInterpreter interpreter(frameSeconds, out_, err_, ads_, std::move(hooks));
        exitCode_ = interpreter.RunText(script);
        // This returns all dumps since out_ was last cleared, not just those of this call. Tests
        // that call Run repeatedly and count dumps empty out_ first.
        return Dumps();
    }
    // Reads a copy of the stream's text from its beginning, so it can be called again without
    // losing anything.
    std::vector<json> Dumps() const {
        std::vector<json> dumps;
        std::istringstream lines(out_.str());
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }

    std::ostringstream out_, err_;
    AdsFake ads_;
    // -1 until a script has run, so a check made too early cannot pass as success.
    int exitCode_ = -1;
};

TEST_F(HeadlessScenario, TapStartsTheRunAndTheRunnerKeepsItsSpeed) {
    const auto d = Run("frames 2\ndump\ntap 360 640\ndump\nwait 1\ndump\n");
    ASSERT_EQ(exitCode_, 0) << err_.str();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["scene"], "Game Play");
    EXPECT_EQ(d[0]["gameState"], 1) << "waits for the first touch";
    EXPECT_EQ(d[1]["gameState"], 2);
    EXPECT_EQ(d[2]["gameState"], 2);
    // The difference between two dumps leaves out what was covered during the tap. 60 frames at 50
    // units a second are 50 units, and the tolerance of 1 is a little more than one frame's step
    // of 0.83.
    const double run = d[2]["runner"]["z"].get<double>() - d[1]["runner"]["z"].get<double>();
    EXPECT_NEAR(run, 50.0, 1.0) << "one second at the start speed";
    EXPECT_EQ(d[2]["runner"]["lane"], 1);
    EXPECT_EQ(d[2]["runner"]["grounded"], true);
}

TEST_F(HeadlessScenario, SwipesAndArrowKeysSteerAndJump) {
    // The lanes are 0, 1 and 2 at x = -8, 0 and 8. The script goes from 1 to 0, by two right
    // swipes to 2, and by the arrow key back to 1, waiting a second each time for the sideways
    // move to finish.
    const auto d = Run("tap 360 640\nwait 0.5\ndump\n"
                       "swipe left\ndump\nwait 1\ndump\n"
                       "swipe right\nswipe right\nwait 1\ndump\n"
                       "key left\nwait 1\ndump\n"
                       "swipe up\nframes 10\ndump\nwait 2\ndump\n");
    ASSERT_EQ(exitCode_, 0) << err_.str();
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[0]["runner"]["lane"], 1);
    EXPECT_EQ(d[1]["runner"]["lane"], 0) << "a swipe acts in the frame of its release";
    EXPECT_NEAR(d[2]["runner"]["x"].get<double>(), -8.0, 0.01);
    EXPECT_EQ(d[3]["runner"]["lane"], 2);
    EXPECT_NEAR(d[3]["runner"]["x"].get<double>(), 8.0, 0.01);
    EXPECT_EQ(d[4]["runner"]["lane"], 1);
    EXPECT_NEAR(d[4]["runner"]["x"].get<double>(), 0.0, 0.01);
    // The height of the ground is measured, not written in, so the jump is judged against where
    // this runner actually stood.
    const double groundY = d[4]["runner"]["y"].get<double>();
    EXPECT_GT(d[5]["runner"]["y"].get<double>(), groundY + 1.0) << "in the air after an up swipe";
    EXPECT_EQ(d[5]["runner"]["grounded"], false);
    EXPECT_NEAR(d[6]["runner"]["y"].get<double>(), groundY, 0.01) << "landed again";
    EXPECT_EQ(d[6]["runner"]["grounded"], true);
}

TEST_F(HeadlessScenario, ClickPressesTheCentreOfAnActiveWidget) {
    // The start caption is no button, so the press reaches the game as its first touch.
    const auto d = Run("click TapToStart\ndump\n");
    ASSERT_EQ(exitCode_, 0) << err_.str();
    ASSERT_EQ(d.size(), 1u);
    // The same state a tap on the canvas gives.
    EXPECT_EQ(d[0]["gameState"], 2);
}

TEST_F(HeadlessScenario, DumpHasEveryKeyInOrder) {
    const auto d = Run("prefs set \"Best Score\" int 12\nprefs set Volume float 0.1\n"
                       "prefs set Name string Lily  May \nprefs set Empty string \"\"\ndump\n");
    ASSERT_EQ(exitCode_, 0) << err_.str();
    ASSERT_EQ(d.size(), 1u);
    const auto keys = [](const json& j) {
        std::vector<std::string> k;
        for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
        return k;
    };
    // nlohmann::json sorts keys on parse, so read the order from the raw line.
    const std::string line = out_.str();
    size_t at = 0;
    for (const char* key : {"\"scene\":", "\"frame\":", "\"time\":", "\"timeScale\":", "\"gameState\":",
                            "\"objects\":", "\"runner\":", "\"hud\":", "\"powers\":", "\"active\":", "\"prefs\":",
                            "\"log\":", "\"sounds\":", "\"track\":", "\"ads\":"}) {
        const size_t next = line.find(key, at);
        ASSERT_NE(next, std::string::npos) << key << " missing or out of order in " << line;
        at = next;
    }
    const json& j = d[0];
    EXPECT_EQ(keys(j["runner"]).size(), 5u);
    EXPECT_EQ(keys(j["hud"]).size(), 3u);
    EXPECT_EQ(keys(j["powers"]).size(), 6u);
    EXPECT_EQ(j["frame"], 0);
    EXPECT_GT(j["objects"].get<int>(), 10);
    EXPECT_EQ(j["hud"]["score"], 0);
    EXPECT_EQ(j["powers"]["magnet"], false);
    EXPECT_NE(std::find(j["active"].begin(), j["active"].end(), "TapToStart"), j["active"].end());
    EXPECT_EQ(std::find(j["active"].begin(), j["active"].end(), "RestartButtonClicked"), j["active"].end())
        << "the game-over screen is switched off";
    EXPECT_EQ(j["prefs"]["Best Score"], 12);
    EXPECT_EQ(line.find("0.100000"), std::string::npos) << "a stored float prints as its shortest text";
    EXPECT_EQ(j["prefs"]["Volume"], 0.1);
    EXPECT_EQ(j["prefs"]["Name"], "Lily  May");
    EXPECT_EQ(j["prefs"]["Empty"], "");
}

TEST_F(HeadlessScenario, DumpReportsLogLinesAndSoundsOnce) {
    ScriptInterpreter in(1.0 / 60.0, out_, err_, ads_);
    // One interpreter is used for all three dumps. The first takes whatever the scene's start
    // logged and played, so the second holds only what is added in between.
    in.RunLine("dump", 1);
    eng::Log::Info("between the dumps");
    // The events are put straight into the recorder, so the test controls their kinds without
    // having to make the game play sounds.
    auto& events = eng::Audio::Recorder()->events;
    using K = eng::AudioEventKind;
    events.push_back({K::Play, "a", "src", 0});
    events.push_back({K::Stop, "b", "src", 0});
    events.push_back({K::PlayOneShot, "c", "src", 0});
    events.push_back({K::Mute, "d", "src", 0});
    in.RunLine("dump", 2);
    in.RunLine("dump", 3);
    const auto d = Dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1]["log"], json::array({"between the dumps"}));
    EXPECT_EQ(d[1]["sounds"], json::array({"a", "c"})) << "plays and one-shots, not stops or mutes";
    // The second dump took the lines and sounds with it; a dump reports what is new since the one
    // before.
    EXPECT_EQ(d[2]["log"], json::array());
    EXPECT_EQ(d[2]["sounds"], json::array());
}

TEST_F(HeadlessScenario, RunnerFieldsAreNullOutsideARun) {
    // A scene that builds nothing, so there is no runner, score or track to report. It is
    // registered after the shipped scenes, which leaves "Game Play" at build position 1 for the
    // script.
    eng::SceneManager::Register("Empty", [](eng::Scene&) {});
    const auto d = Run("scene Empty\ndump\nscene 1\ndump\n");
    ASSERT_EQ(exitCode_, 0) << err_.str();
    ASSERT_EQ(d.size(), 2u);
    // The fields stay in the dump with null as their value, so a reader finds the same keys in
    // each scene.
    for (const char* group : {"runner", "hud", "powers"})
        for (const auto& [key, value] : d[0][group].items()) EXPECT_TRUE(value.is_null()) << group << "." << key;
    EXPECT_TRUE(d[0]["track"].is_null());
    EXPECT_EQ(d[0]["scene"], "Empty");
    EXPECT_EQ(d[1]["scene"], "Game Play");
    EXPECT_EQ(d[1]["runner"]["lane"], 1);
}

// How many frames each command runs, at 1/60 s unless the case says otherwise.
TEST_F(HeadlessScenario, CommandsRunTheFramesTheyPromise) {
    struct Case {
        const char* command;
        int64_t frames;
        double frameSeconds = 1.0 / 60.0;
    };
    // A wait is turned into whole frames: 0.25 seconds at 0.1 per frame is 2.5 frames and becomes
    // 3. A swipe depends on the frame time as well, with 7 frames at 1/60 second and 4 at 1/30,
    // while a tap takes 2. Commands that only change state take none.
    const Case cases[] = {
        {"frames 5", 5},       {"wait 1", 60},       {"wait 0.1", 6},     {"wait 0", 0},
        {"wait 0.25", 3, 0.1}, {"tap 10 10", 2},     {"swipe up", 7},     {"swipe left", 4, 1.0 / 30.0},
        {"press 1 1", 0},      {"release 1 1", 0},   {"key up", 0},       {"prefs delete-all", 0},
        {"ads fill off", 0},   {"screenshot a.png", 0},
    };
    for (const Case& c : cases) {
        // Without this the dumps of earlier cases would be returned too and the count of 2 would
        // fail.
        out_.str("");
        const auto d = Run(fmt::format("dump\n{}\ndump\n", c.command), c.frameSeconds);
        ASSERT_EQ(d.size(), 2u) << c.command << ": " << err_.str();
        // The session runs on from case to case, so only the difference between the two frame
        // numbers means anything.
        EXPECT_EQ(d[1]["frame"].get<int64_t>() - d[0]["frame"].get<int64_t>(), c.frames) << c.command;
    }
}

// A host that must hand every frame back (a browser page) starts each command and steps its
// frames one at a time, with other work between them: the session must be the one Execute plays.
TEST_F(HeadlessScenario, SteppingFramesOneByOnePlaysTheSameSession) {
    constexpr std::string_view kScript = "tap 360 640\nwait 0.5\nswipe left\ndump\nkey up\nframes 3\n"
                                         "swipe up\ndump\nclick GamePause\ndump\nwait 0.2\nswipe right\ndump\n";
    Run(kScript);
    ASSERT_EQ(exitCode_, 0) << err_.str();
    const std::string whole = out_.str();

    // Called by hand to give the second pass the same starting state as the first. The streams
    // belong to the fixture object and survive this, so out_ is emptied separately.
    TearDown();
    SetUp();
    out_.str("");
    ScriptInterpreter interpreter(1.0 / 60.0, out_, err_, ads_);
    int line = 0, steps = 0;
    size_t pos = 0;
    while (pos < kScript.size()) {
        // The script must end with a newline. Without one, find would give npos for the last line,
        // npos + 1 would wrap round to 0, and the loop would start over without end.
        const size_t end = kScript.find('\n', pos);
        const auto command = ScriptParser::Parse(kScript.substr(pos, end - pos), ++line);
        pos = end + 1;
        // Parse gives nothing for blank lines and comments, so this script must have neither.
        ASSERT_TRUE(command);
        interpreter.Start(*command);
        // A command that needs no frames, such as a dump, is already finished after Start, so the
        // inner loop is skipped for it.
        while (interpreter.pending()) {
            interpreter.StepFrame();
            ++steps;
            StateDump::Capture(); // what a page may ask between frames must change nothing
        }
    }
    // In order: tap 2, half a second 30, swipe 7, frames 3, swipe 7, click 2, 0.2 seconds 12,
    // swipe 7, which makes 70. Frames are still counted after the pause button, when the game's
    // own clock stands still.
    EXPECT_EQ(steps, 2 + 30 + 7 + 3 + 7 + 2 + 12 + 7);
    const auto stepped = Dumps();
    std::istringstream lines(whole);
    size_t i = 0;
    for (std::string expected; std::getline(lines, expected); ++i) {
        // Guards the index below in case the stepped session printed fewer dumps; the two counts
        // at the end catch one that printed more.
        ASSERT_LT(i, stepped.size());
        auto a = json::parse(expected), b = stepped[i];
        // The captures in between took the log lines and sounds; everything else must agree.
        for (auto* d : {&a, &b}) d->erase("log"), d->erase("sounds");
        EXPECT_EQ(a, b) << "dump " << i;
    }
    EXPECT_EQ(i, 4u);
    EXPECT_EQ(stepped.size(), 4u);
}

TEST_F(HeadlessScenario, HeadlessOnlyCommandsSayWhatTheyDidNotDo) {
    const auto d = Run("ads fill off\nads reward\nads close\nscreenshot shots/x.png\ndump\n");
    EXPECT_EQ(exitCode_, 0);
    EXPECT_EQ(d.size(), 1u) << "the script goes on";
    // The interpreter was given the fixture's ads object by reference, so the change is visible
    // here after the script has ended.
    EXPECT_FALSE(ads_.fill());
    const std::string err = err_.str();
    EXPECT_NE(err.find("ads reward: no rewarded video is showing; nothing happened"), std::string::npos) << err;
    EXPECT_NE(err.find("ads close: no interstitial or rewarded video is showing; nothing happened"), std::string::npos)
        << err;
    EXPECT_NE(err.find("shots/x.png was not written"), std::string::npos) << err;
}

TEST_F(HeadlessScenario, HooksRunFramesAndScreenshots) {
    std::vector<std::string> shots;
    int frames = 0;
    ScriptHooks hooks;
    // The hook steps the engine itself and asks to quit in the third frame. That is the first
    // frame of "frames 5", so its other four frames and the last dump must not run.
    hooks.frame = [&](double s) {
        ++frames;
        eng::Engine::Frame(s);
        if (frames == 3) eng::App::Quit();
    };
    // The hook answers with an empty string for success and with the cause for a failure, which
    // then appears in the message.
    hooks.screenshot = [&](const std::string& path) {
        shots.push_back(path);
        return path == "bad.png" ? std::string("disk full") : std::string();
    };
    const auto d = Run("screenshot shots/a b.png\nscreenshot bad.png\nframes 2\ndump\nframes 5\ndump\n",
                       1.0 / 60.0, std::move(hooks));
    EXPECT_EQ(exitCode_, 0);
    // The first path contains a space and is not quoted: a screenshot takes the rest of its line
    // as the path.
    EXPECT_EQ(shots, (std::vector<std::string>{"shots/a b.png", "bad.png"}));
    EXPECT_NE(err_.str().find("could not save bad.png: disk full"), std::string::npos) << err_.str();
    EXPECT_EQ(frames, 3) << "no frame runs after the game asked to quit";
    ASSERT_EQ(d.size(), 1u) << "the rest of the script is skipped";
    EXPECT_NE(err_.str().find("the game quit during line 5"), std::string::npos) << err_.str();
}

TEST_F(HeadlessScenario, ScriptErrorsNameTheirLine) {
    // A parse error stops the script before anything runs; a failing command after what ran before it.
    Run("dump\nwait 1\nfly away\ndump\n");
    EXPECT_EQ(exitCode_, 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "script error at line 3: unknown command \"fly\"\n");

    // Both streams still hold the first script's text, and the checks below compare complete
    // contents.
    out_.str("");
    err_.str("");
    const auto d = Run("dump\n# the restart button only shows after a run\n\nclick RestartButton\ndump\n");
    EXPECT_EQ(exitCode_, 2);
    EXPECT_EQ(d.size(), 1u);
    EXPECT_EQ(err_.str(), "script error at line 4: no active widget named \"RestartButton\"\n");
}

TEST(ScriptParserTest, RejectsBadLinesWithAClearMessage) {
    struct Case {
        const char* line;
        const char* message; // a part of the message
    };
    // Each row breaks one rule. The numbers lie just outside what the type can hold: 3000000000 is
    // above the largest int, 2147483647, and 1e39 is above the largest float, about 3.4e38.
    const Case cases[] = {
        {"jump", "unknown command \"jump\""},
        {"wait", "usage: wait SECONDS"},
        {"wait -1", "must not be negative"},
        {"wait 1e300", "SECONDS must be at most 86400"},
        {"wait soon", "SECONDS must be a number"},
        {"wait nan", "SECONDS must be a number"},
        {"wait 1 2", "usage: wait SECONDS"},
        {"frames 1.5", "N must be a whole number"},
        {"frames -1", "N must be a whole number"},
        {"press 10", "usage: press X Y"},
        {"tap 10 2000", "outside the 720 x 1280 canvas"},
        {"release x 1", "X must be a number"},
        {"swipe diagonal", "usage: swipe up|down|left|right"},
        {"key space", "usage: key up|down|left|right|back|pause"},
        {"scene Nowhere", "unknown scene \"Nowhere\" (the build list: 0 \"Splash\", 1 \"Game Play\", 2 \"Main Menu\")"},
        {"scene 7", "no scene at build position 7"},
        {"scene \"Game Play\" now", "unexpected text after a quoted name"},
        {"click \"Tap", "a quoted name is not closed"},
        {"click", "usage: click NAME"},
        {"prefs set K long 1", "int, float or string, not \"long\""},
        {"prefs set K int 3000000000", "an int value must be a whole number"},
        {"prefs set K float 1e39", "does not fit in a float"},
        {"prefs set K int", "usage: prefs set KEY"},
        {"prefs set K int 1 2", "usage: prefs set KEY"},
        {"prefs clear", "usage: prefs set KEY"},
        {"prefs delete-all now", "usage: prefs set KEY"},
        {"ads fill maybe", "usage: ads fill on|off"},
        {"ads", "usage: ads fill"},
        {"ads show", "usage: ads fill"},
        {"screenshot", "usage: screenshot PATH"},
        {"dump now", "usage: dump"},
    };
    // A plain test has no fixture to prepare the engine, and two rows need the build list to be
    // filled: their messages depend on which scenes are registered.
    eng::Engine::ResetForTests();
    RegisterScenes();
    for (const Case& c : cases) {
        // A line that is accepted falls through to ADD_FAILURE, which is not fatal, so the
        // remaining rows are still tried.
        try {
            ScriptParser::Parse(c.line, 9);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            // The 9 given to Parse must come back in the error: the parser does not count lines
            // itself but reports the number it was told.
            EXPECT_EQ(e.line(), 9);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << " -> " << e.what();
        }
    }
}

TEST(ScriptParserTest, ReadsNamesQuotesAndComments) {
    eng::Engine::ResetForTests();
    RegisterScenes();
    // Nothing to run is not an error: the result is empty, and the caller goes on to the next
    // line.
    EXPECT_FALSE(ScriptParser::Parse("   # only a comment", 1));
    EXPECT_FALSE(ScriptParser::Parse("\t\r", 1));
    // Four spellings of one scene: a bare name with spaces that ends at the comment sign, a quoted
    // name, a build position, and a name with extra spaces around it. All must give index 1.
    for (const char* line : {"scene Game Play # the run", "scene \"Game Play\"", "scene 1", "  scene   Game Play  "}) {
        const auto c = ScriptParser::Parse(line, 1);
        ASSERT_TRUE(c) << line;
        EXPECT_EQ(c->op, ScriptOp::Scene);
        EXPECT_EQ(c->sceneIndex, 1) << line;
    }
    // Inside quotes the comment sign is ordinary text, and a backslash lets a quote be part of the
    // name.
    const auto quoted = ScriptParser::Parse(R"(prefs set "a \"b\" # c" string "x # y")", 1);
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->text, "a \"b\" # c");
    // std::get throws if the value was read as another type, so this also checks that it was
    // stored as a string.
    EXPECT_EQ(std::get<std::string>(quoted->value), "x # y");
    const auto swipe = ScriptParser::Parse("swipe down", 1);
    ASSERT_TRUE(swipe);
    // The direction has y pointing up, so a swipe down is -1.
    EXPECT_EQ(swipe->direction, eng::Vec2(0, -1));
    const auto key = ScriptParser::Parse("key back", 1);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->key, eng::Key::Back);
}

} // namespace

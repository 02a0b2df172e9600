// The real `meadowrun --headless` binary, run as a separate process: exit codes, byte-identical
// output for the same seed and script, and a preference file that outlives the process.
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/scenarios/FinishedRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

using meadow::test::ProcessResult;
using meadow::test::ReadAll;
using meadow::test::WriteAll;

class HeadlessBinary : public ::testing::Test {
protected:
    // Runs meadowrun with `args`, `stdinText` on its standard input and the user's data folder
    // inside the test's folder (so the default profile is never the real one).
    // `envChanges` holds "NAME=value" to set and bare "NAME" to remove.
    ProcessResult Run(std::vector<std::string> args, const std::string& stdinText = "",
                      const std::vector<std::string>& envChanges = {}) {
        ProcessResult r = meadow::test::RunToEnd(dir_, std::move(args), stdinText, envChanges);
        if (r.exitCode == -1) ADD_FAILURE() << "cannot start " << MR_MEADOWRUN_EXE;
        return r;
    }

    // Stores the text under the given name and returns the path to hand to --script. A second
    // script in the same test needs its own name if the first is still to be used.
    std::string Script(const std::string& name, const std::string& text) {
        const std::string path = dir_.File(name);
        WriteAll(path, text);
        return path;
    }

    // A line that is not JSON makes json::parse throw, which fails the test. So this also checks
    // that nothing but dumps reaches standard output. Parsing into json sorts the keys; tests that
    // care about key order parse the raw text again as ordered_json.
    static std::vector<json> Dumps(const std::string& out) {
        std::vector<json> dumps;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }

    // A member, not a local of Run, so that what one process writes, such as a profile, is still
    // there for the next process in the same test.
    eng::test::TempDir dir_;
};

// Steers left, jumps and steers back, with a dump in the middle and one at the end, so that a
// difference between two runs can show both early and late.
constexpr const char* kRun = "scene Game Play\ntap 360 640\nwait 0.5\nswipe left\nwait 0.5\ndump\nswipe up\nwait 1.5\nswipe right\n"
                             "wait 2\ndump\n";

// Both processes use an in-memory store. With a shared profile the second would start with the
// first one's games already counted, and its dumps would differ for that reason alone.
TEST_F(HeadlessBinary, SameSeedAndScriptGiveTheSameBytes) {
    const std::string script = Script("run.txt", kRun);
    const auto a = Run({"--headless", "--seed", "7", "--prefs", ":memory:", "--script", script});
    const auto b = Run({"--headless", "--seed", "7", "--prefs", ":memory:", "--script", script});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    // Without this check two empty outputs would also be equal and the comparison below would
    // prove nothing.
    ASSERT_EQ(Dumps(a.out).size(), 2u) << a.out;
    EXPECT_EQ(a.out, b.out);
}

// A script path of "-" means standard input. The frame count in the dump is exactly the 3 frames
// asked for, so the session starts counting at 0.
TEST_F(HeadlessBinary, ScriptFromStandardInput) {
    const auto r = Run({"--headless", "--prefs", ":memory:", "--script", "-"}, "frames 3\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["frame"], 3);
    EXPECT_EQ(d[0]["scene"], "Splash") << "a session opens where the app does";
}

// The first two dumps close in on the moment the splash ends: at 7.9 seconds it is still up, and
// at 7.9 + 0.3 = 8.2 seconds the menu has replaced it. The later dumps show the run waiting for a
// touch (state 1) and then under way (state 2).
TEST_F(HeadlessBinary, APlayerGoesFromTheSplashThroughTheMenuIntoARun) {
    const std::string script = Script("player.txt",
                                      "wait 7.9\ndump\nwait 0.3\ndump\nclick AccetptButton\nwait 0.5\n"
                                      "click GameStart\nframes 2\ndump\n"
                                      "tap 360 640\nwait 1\ndump\n");
    const auto r = Run({"--headless", "--prefs", ":memory:", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["scene"], "Splash") << "about eight seconds of splash";
    EXPECT_EQ(d[1]["scene"], "Main Menu");
    EXPECT_EQ(d[1]["prefs"]["Booster"], 7.0) << "the store's first values are there before the first run";
    EXPECT_THAT(d[1]["sounds"], ::testing::Contains("music_menu"));
    EXPECT_THAT(d[1]["active"], ::testing::Contains("GDPRPopup")) << "a new player meets the consent popup first";
    EXPECT_EQ(d[2]["scene"], "Game Play");
    EXPECT_THAT(d[2]["sounds"], ::testing::Contains("sfx_click")) << "the play button clicks";
    EXPECT_EQ(d[2]["gameState"], 1);
    EXPECT_EQ(d[3]["gameState"], 2);
    // One second at about 50 units a second; the bound of 40 leaves room for the start of the run.
    EXPECT_GT(d[3]["runner"]["z"].get<double>(), 40.0);
    EXPECT_EQ(d[3]["prefs"]["GP"], 1) << "one game played";
}

// The last line on standard error, without its newline.
std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST_F(HeadlessBinary, ScriptErrorExitsWithTwoAndTheLineIsTheLastOnStandardError) {
    for (const bool fromStdin : {false, true}) {
        // In the menu with its privacy dialog up, which logs a line of its own as the game quits.
        const std::string text = "prefs set GDRPEnable int 1\nscene Main Menu\nwait 1\nclick NoSuchButton\ndump\n";
        const auto r = fromStdin ? Run({"--headless", "--prefs", ":memory:", "--script", "-"}, text)
                                 : Run({"--headless", "--prefs", ":memory:", "--script", Script("bad.txt", text)});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(LastLine(r.err), "script error at line 4: no active widget named \"NoSuchButton\"") << r.err;
    }
    // One found while parsing, before anything ran.
    const auto r = Run({"--headless", "--prefs", ":memory:", "--script", Script("typo.txt", "dump\nwait 1\nswipe sideways\n")});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(LastLine(r.err), "script error at line 3: usage: swipe up|down|left|right") << r.err;
}

TEST_F(HeadlessBinary, BadOptionsPrintUsageAndExitWithTwo) {
    // A script of one dump, so that an option let through by mistake shows as exit 0 at once instead
    // of the demo running for 10^12 frames.
    const std::string dump = Script("dump.txt", "dump\n");
    // The last argument of each list is the one printed when a case fails, which is why the frame
    // time comes last. The nan case matters because comparisons with nan are false, so a check for
    // "too small or too large" alone would let it through.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--seed"},
        {"--headless", "--seed", "-3"},
        {"--headless", "--fast"},
        {"--headless", "--prefs", ""},
        // Frame times outside 0.0001 to 1/3 s, tiny ones included: they cost no overflow and no hang.
        {"--headless", "--script", dump, "--dt", "0"},
        {"--headless", "--script", dump, "--dt", "1"},
        {"--headless", "--script", dump, "--dt", "0.00009"},
        {"--headless", "--script", dump, "--dt", "1e-12"},
        {"--headless", "--script", dump, "--dt", "1e-300"},
        {"--headless", "--script", dump, "--dt", "nan"},
    };
    for (const auto& args : cases) {
        const auto r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args.back() << ": " << r.err;
        // Nothing on standard output shows that the options were refused before the script's dump
        // could run.
        EXPECT_EQ(r.out, "") << args.back();
        EXPECT_NE(r.err.find("usage: meadowrun"), std::string::npos) << args.back();
    }
    // The other side of the limits: 0.0001 is the smallest frame time accepted, and 0.3333 lies
    // just under one third.
    for (const char* dt : {"0.0001", "0.3333"}) {
        const auto r = Run({"--headless", "--prefs", ":memory:", "--dt", dt, "--script", dump});
        EXPECT_EQ(r.exitCode, 0) << dt << ": " << r.err;
    }
    // Help that was asked for is a success and goes to standard output. After a bad option the
    // same usage text goes to standard error with exit code 2.
    const auto help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: meadowrun"), std::string::npos);
}

TEST_F(HeadlessBinary, AScriptThatCannotBeReadAsTextIsRefusedInOneLine) {
    std::filesystem::create_directories(dir_.File("folder"));
    // The length 8 is 5 characters for "dump" and its newline plus 3 control bytes. Without it the
    // string would end at the zero byte and the file would be a valid script. Since the first line
    // is a good command, an empty output below shows that it was not run.
    const std::string binary = Script("binary.txt", std::string("dump\n\0\x01\x02", 8));
    // Each path fails at a different step: the file is missing, it is a folder, it opens but
    // cannot be read, or it reads but is not text. /proc/self/mem gives the read error on Linux,
    // because reading starts at address 0, which is not mapped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir_.File("missing.txt"), "No such file or directory"},
        {dir_.File("folder"), "it is a folder"},
        {"/proc/self/mem", "Input/output error"},
        {binary, "it is not a text file"},
    };
    for (const auto& [path, why] : cases) {
        const auto r = Run({"--headless", "--prefs", ":memory:", "--script", path});
        EXPECT_EQ(r.exitCode, 2) << path << ": " << r.err;
        EXPECT_EQ(r.out, "") << path;
        // The whole of standard error is compared, so an extra line, such as a usage text, would
        // fail the test.
        EXPECT_EQ(r.err, "meadowrun: cannot read the script " + path + ": " + why + "\n");
    }
}

TEST_F(HeadlessBinary, WithoutAScriptTheDemoRunsAndSaysSo) {
    // Neither a script nor a store is named, so both defaults are in use here: the built-in demo
    // and the profile file checked at the end.
    const auto r = Run({"--headless"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("built-in demo"), std::string::npos) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["gameState"], 2) << "the demo starts a run";
    // At about 50 units a second this takes more than two seconds of running, so the demo did more
    // than open the scene.
    EXPECT_GT(d[0]["runner"]["z"].get<double>(), 100.0);
    // The default store is the profile in the user's data folder.
    EXPECT_TRUE(std::filesystem::exists(dir_.File("data/meadowrun/profile.sqlite3")));
}

TEST_F(HeadlessBinary, ARunPausesResumesAndMeetsTheSaveMePanel) {
    // Straight down the middle lane the run ends on the first obstacle it meets; the panel then
    // holds it frozen for as long as the script waits.
    const std::string script = Script("pause.txt", "scene Game Play\nframes 3\ntap 360 640\nwait 0.5\n"
                                                   "key pause\nframes 1\ndump\nwait 1\ndump\n"
                                                   "click GameResume\nframes 1\ndump\n"
                                                   "wait 40\ndump\nwait 1\ndump\n");
    const auto r = Run({"--headless", "--prefs", ":memory:", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 5u) << r.out;
    // True if the named widget is in the list of active widgets of dump i. The list holds plain
    // names.
    const auto active = [&](size_t i, const char* name) {
        const json& a = d[i]["active"];
        return std::find(a.begin(), a.end(), name) != a.end();
    };
    EXPECT_TRUE(active(0, "PauseMenu"));
    EXPECT_FALSE(active(0, "HudPanel"));
    EXPECT_EQ(d[0]["timeScale"], 0.0);
    EXPECT_EQ(d[0]["gameState"], 2);
    // The two dumps are a second apart, yet exact equality is right here: a runner that does not
    // move prints the same number twice. At running speed it would have gone about 50 units.
    EXPECT_EQ(d[1]["runner"]["z"], d[0]["runner"]["z"]) << "nothing moves while paused";

    EXPECT_FALSE(active(2, "PauseMenu"));
    EXPECT_TRUE(active(2, "HudPanel"));
    EXPECT_TRUE(active(2, "GamePause"));
    // The clock runs again one frame after the resume button; the widgets above show that the
    // pause menu gave way to the normal display in that same frame.
    EXPECT_EQ(d[2]["timeScale"], 1.0);

    // The 40 seconds are more than the run needs to reach an obstacle; what is left of them passes
    // with the panel up and the clock stopped.
    EXPECT_TRUE(active(3, "SaveMePanel")) << d[3]["active"].dump();
    EXPECT_TRUE(active(3, "SaveMe_Video"));
    EXPECT_TRUE(active(3, "CancelBtn"));
    EXPECT_FALSE(active(3, "HudPanel"));
    EXPECT_EQ(d[3]["timeScale"], 0.0);
    EXPECT_EQ(d[3]["gameState"], 2) << "the save-me panel leaves the run state alone";
    // The same proof as for the pause: a further second of waiting does not move the runner.
    EXPECT_EQ(d[4]["runner"]["z"], d[3]["runner"]["z"]);
}

TEST_F(HeadlessBinary, PreferencesOutliveTheProcess) {
    const std::string prefs = dir_.File("profile.sqlite3");
    const std::string script = Script("gp.txt", "scene Game Play\nframes 2\ndump\n");
    // Both processes get the same path, and the first has ended before the second starts. The
    // count can therefore reach 2 only if the first one's value got into the file.
    const auto first = Run({"--headless", "--prefs", prefs, "--script", script});
    const auto second = Run({"--headless", "--prefs", prefs, "--script", script});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // at(0) throws if there is no dump, which fails the test cleanly; the plain index would read
    // past the end of an empty vector.
    EXPECT_EQ(Dumps(first.out).at(0)["prefs"]["GP"], 1);
    EXPECT_EQ(Dumps(second.out).at(0)["prefs"]["GP"], 2) << "one game played in each process";
}

TEST_F(HeadlessBinary, DamagedStoreIsMovedAsideAndTheGameGoesOn) {
    const std::string prefs = dir_.File("profile.sqlite3");
    // A fixed seed makes the junk the same on each run, since the standard fixes the sequence of
    // mt19937. Random bytes do not begin with the header of an SQLite file, so the store cannot be
    // opened as a database.
    std::mt19937 rng(5);
    std::string junk(8192, '\0');
    for (char& c : junk) c = static_cast<char>(rng() & 0xff);
    WriteAll(prefs, junk);

    const auto r = Run({"--headless", "--prefs", prefs, "--script", Script("s.txt", "scene Game Play\nframes 2\ndump\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    int aside = 0;
    // Each comparison adds 0 or 1, so aside counts the log lines that contain the word. Exactly 1
    // is expected: the move is reported, and reported once.
    for (const auto& line : d[0]["log"]) aside += line.get<std::string>().find("aside") != std::string::npos;
    EXPECT_EQ(aside, 1) << d[0]["log"].dump();
    EXPECT_EQ(d[0]["prefs"]["GP"], 1) << "a fresh profile";
    // The path no longer holds the damaged bytes, so the next start does not meet them again.
    EXPECT_NE(ReadAll(prefs), junk);
}

// The windowed game as a player starts it. The suite's name puts it with the tests that open GL.
class WindowedBinaryRender : public HeadlessBinary {
protected:
    // Bare names remove, so the child sees neither an X11 nor a Wayland display, nor a driver
    // chosen in the shell that runs the tests.
    static inline const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // As above, but with SDL told to use its offscreen driver, so these tests draw the same way on
    // a desktop and on a machine without a screen.
    static inline const std::vector<std::string> kOffscreen{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"};
};

TEST_F(WindowedBinaryRender, WithoutADisplayTheGameSaysSoAndExitsWithOne) {
    // Scripted, so that a game that runs unseen ends on its own and shows as exit 0.
    const std::string script = Script("dump.txt", "dump\n");
    const auto r = Run({"--prefs", ":memory:", "--script", script}, "", kNoDisplay);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot open the game window: there is no display"), std::string::npos) << r.err;

    // Asked for by name, the offscreen driver draws without a display.
    const auto offscreen = Run({"--prefs", ":memory:", "--script", script}, "", kOffscreen);
    EXPECT_EQ(offscreen.exitCode, 0) << offscreen.err;
    EXPECT_EQ(Dumps(offscreen.out).size(), 1u);

    // A script error is the last line there too, after the quit steps' lines.
    const auto bad = Run({"--prefs", ":memory:", "--script", Script("bad.txt", "prefs set GDRPEnable int 1\nscene Main Menu\nframes 2\nclick NoSuchButton\n")},
                         "", kOffscreen);
    EXPECT_EQ(bad.exitCode, 2) << bad.err;
    EXPECT_EQ(LastLine(bad.err).rfind("script error at line 4: ", 0), 0u) << bad.err;
}

TEST_F(WindowedBinaryRender, AScreenshotTellsWhyItsFolderCouldNotBeMade) {
    // sysfs refuses new folders with "Operation not permitted", even to root.
    const std::string good = dir_.File("shots/start.png");
    // The shot that must fail comes first. If it stopped the script, the second file would be
    // missing.
    const std::string script =
        Script("shots.txt", "frames 2\nscreenshot /sys/meadowrun-test/shot.png\nscreenshot " + good + "\ndump\n");
    const auto r = Run({"--prefs", ":memory:", "--script", script}, "", kOffscreen);
    // A screenshot that cannot be saved is reported but is not a script error, which would have
    // given 2.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // One line for the failed shot, with the folder's own cause (the sound fallback has lines too).
    std::vector<std::string> shotLines;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("screenshot:", 0) == 0) shotLines.push_back(line);
    // ElementsAre also checks the count: one line for the failed shot and none for the one that
    // was saved.
    EXPECT_THAT(shotLines, ::testing::ElementsAre("screenshot: could not save /sys/meadowrun-test/shot.png: cannot make "
                                                  "the folder /sys/meadowrun-test: Operation not permitted"));
    EXPECT_TRUE(std::filesystem::exists(good)) << "the script goes on after a failed screenshot";
}

} // namespace

namespace {

TEST_F(WindowedBinaryRender, ScriptedWindowRunsShowTheHouseAdsUnderTheSameCommands) {
    const std::string script = Script("ads.txt", "frames 2\nads close\ndump\n");
    const auto r = Run({"--prefs", ":memory:", "--script", script}, "", kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    // The object is compared as a whole, so a new key in the ads part of the dump must be added
    // here too.
    EXPECT_EQ(d[0]["ads"], json({{"initialized", false}, {"banner", "hidden"}, {"interstitial", "none"},
                                 {"rewarded", "none"}}));
    EXPECT_NE(r.err.find("ads close: no interstitial or rewarded video is showing"), std::string::npos) << r.err;
    const auto& active = d[0]["active"];
    // The house ads are widgets in the window, so their absence is checked in the list of active
    // widgets as well as in the ads state.
    EXPECT_EQ(std::find(active.begin(), active.end(), "AdBanner"), active.end()) << "nothing shows before consent";
}

TEST_F(HeadlessBinary, AdsCommandsSayWhenNothingShowsAndTheDumpEndsWithTheAds) {
    const std::string script = Script("ads.txt", "ads fill off\nads reward\nads close\nads fill on\ndump\n");
    const auto r = Run({"--headless", "--prefs", ":memory:", "--set", "supportEmail=help@meadowrun.example",
                        "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 1u);
    // ordered_json keeps the keys in the order they were printed. The whole output can be parsed
    // at once only because this script prints a single dump.
    const auto ordered = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(std::next(ordered.find("track")).key(), "ads") << "the ads come right after the track";
    EXPECT_EQ(d[0]["ads"], json({{"initialized", false}, {"banner", "hidden"}, {"interstitial", "none"},
                                 {"rewarded", "none"}}))
        << "nothing starts the ads before the player's consent";
    EXPECT_NE(r.err.find("ads reward: no rewarded video is showing; nothing happened"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ads close: no interstitial or rewarded video is showing; nothing happened"),
              std::string::npos);

    // The same script with a misspelt setting: the exit code is 2 and there is no dump, so the
    // name is checked before the script begins.
    const auto typo = Run({"--headless", "--prefs", ":memory:", "--set", "suportEmail=x", "--script", script});
    EXPECT_EQ(typo.exitCode, 2);
    EXPECT_NE(typo.err.find("--set: there is no setting \"suportEmail\""), std::string::npos) << typo.err;
    EXPECT_TRUE(typo.out.empty());
}

} // namespace

namespace {
// A new player's whole session, from the splash to the back key's exit, with a profile file; then a
// second process reads what the first one stored.
constexpr const char* kWholeGame = R"(wait 8.5
click AccetptButton
wait 0.5
click GameStart
frames 2
tap 360 640
wait 3
dump
click SaveMe_Video
frames 1
ads reward
ads close
frames 2
dump
key pause
frames 1
dump
key pause
wait 20
dump
click CancelBtn
wait 1.2
dump
click DoubleCoins_Video
frames 1
ads reward
ads close
frames 2
dump
click MainMenuButtonClicked
frames 3
click AcceptButton
frames 2
click FreeCoins_Video
frames 1
ads reward
ads close
frames 2
dump
key back
wait 1
dump
click GameExit
frames 3
dump
)";

// Same search as in the pause test, for a dump passed in. The dump must have an "active" list,
// because the index operator of a const json does not add a missing key.
bool Shows(const json& dump, const std::string& widget) {
    const auto& active = dump["active"];
    return std::find(active.begin(), active.end(), widget) != active.end();
}

// The first process plays one run with two fatal hits, one revival and three rewarded videos. The
// comparisons follow the coins from the run to the profile, and a second process then reads them
// back.
TEST_F(HeadlessBinary, ANewPlayersWholeSessionFromTheSplashToTheExitIsKept) {
    const std::string profile = dir_.File("profile.sqlite3");
    const auto r = Run({"--headless", "--prefs", profile, "--script", Script("whole.txt", kWholeGame)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("the game quit during line"), std::string::npos) << "the exit panel's yes ends the session";
    const auto d = Dumps(r.out);
    // The script asks for nine dumps. The game quits during the frames after the exit button, so
    // the ninth is never printed.
    ASSERT_EQ(d.size(), 8u) << r.out;

    EXPECT_TRUE(Shows(d[0], "SaveMePanel")) << "the first stone ends the unsteered run";
    EXPECT_EQ(d[0]["timeScale"], 0.0);
    const int scoreAtHit = d[0]["hud"]["score"];
    EXPECT_FALSE(Shows(d[1], "SaveMePanel")) << "the rewarded video revives";
    EXPECT_EQ(d[1]["timeScale"], 1.0);
    // The score may not have grown in the few frames since the revival, but it must not have gone
    // back to 0.
    EXPECT_GE(d[1]["hud"]["score"].get<int>(), scoreAtHit) << "the run's counters go on";
    EXPECT_TRUE(Shows(d[2], "PauseMenu"));
    EXPECT_EQ(d[2]["gameState"], 2) << "pausing leaves the run playing";
    ASSERT_TRUE(Shows(d[3], "SaveMePanel")) << "a second fatal hit (if the track changed, adjust the wait)";
    const int coins = d[3]["hud"]["coins"];
    // With no coins the sums below would hold even if nothing was paid, as twice 0 is still 0.
    EXPECT_GT(coins, 0);

    EXPECT_TRUE(Shows(d[4], "GameOverScreen"));
    EXPECT_EQ(d[4]["gameState"], 4);
    EXPECT_EQ(d[4]["prefs"]["TotalCoins"], coins) << "the game-over screen credits the run once";
    // With 12 coins picked up, the total is 12 at the game-over screen, 24 after this video and 24
    // + 200 = 224 after the free coins in the menu.
    EXPECT_EQ(d[5]["prefs"]["TotalCoins"], 2 * coins) << "the double-coins video pays the run's coins again";
    EXPECT_FALSE(Shows(d[5], "DoubleCoins_Video")) << "one double-coins reward per run";

    EXPECT_EQ(d[6]["scene"], "Main Menu");
    EXPECT_EQ(d[6]["prefs"]["TotalCoins"], 2 * coins + 200) << "free coins, once";
    EXPECT_FALSE(Shows(d[6], "FreeCoins_Video"));
    EXPECT_TRUE(Shows(d[7], "ExitMenu"));

    // A new process on the same profile: the coins, the consent and the run's bests are there.
    const auto again = Run({"--headless", "--prefs", profile, "--script", Script("again.txt", "dump\n")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto a = Dumps(again.out);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]["prefs"]["TotalCoins"], 2 * coins + 200);
    EXPECT_EQ(a[0]["prefs"]["GDRPEnable"], 1);
    EXPECT_EQ(a[0]["prefs"]["ConsentValue"], 2);
    // The run was revived once and still counts as one game.
    EXPECT_EQ(a[0]["prefs"]["TOTAL GAMES"], 1);
}
} // namespace

namespace {
TEST_F(HeadlessBinary, TheMenuKeyTellsTheProfileAsTheMenusShowIt) {
    const auto r = Run({"--headless", "--prefs", ":memory:", "--script",
                        Script("menu.txt", "dump\n"
                                           "prefs set TotalCoins int 1234\n"
                                           "prefs set MagnetTime float 12\n"
                                           "prefs set SMT float 0.2\n"
                                           "prefs set meadowArr:Bool:L:Owned int 2\n"
                                           "prefs set meadow:bool:meadowArr:Bool:Owned0 int 1\n"
                                           "prefs set meadow:bool:meadowArr:Bool:Owned1 int 0\n"
                                           "prefs set Santa int 1\n"
                                           "prefs set Obj_CurrentIndex int 3\n"
                                           "prefs set Obj_Score int 800\n"
                                           "prefs set GetCurrentDayChellengedPrefs int 0\n"
                                           "dump\n"
                                           "prefs set Obj_CurrentIndex int 9\n"
                                           "prefs set Obj_Gems int 0\n"
                                           "dump\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 3u);
    const auto ordered = nlohmann::ordered_json::parse(r.out.substr(0, r.out.find('\n')));
    EXPECT_EQ(std::prev(ordered.end()).key(), "menu") << "the newest key comes last";
    EXPECT_EQ(d[0]["menu"]["coins"], 0);
    EXPECT_EQ(d[0]["menu"]["objective"]["text"], "Collect 100 Gems In Single Run.") << "a new profile's objective";
    EXPECT_EQ(d[0]["menu"]["language"], "English");
    const json& m = d[1]["menu"];
    EXPECT_EQ(m["coins"], 1234);
    EXPECT_EQ(m["durations"]["magnet"], 12.0);
    EXPECT_EQ(m["levels"]["magnet"], 0.2);
    EXPECT_EQ(m["characters"], json::array({true, false}));
    EXPECT_EQ(m["character"], 1);
    EXPECT_EQ(m["dress"], 6) << "a new process: the character's first dress";
    EXPECT_EQ(m["objective"], json({{"position", 3}, {"text", "Score 800 Points In Single Run."}, {"target", 800}}));
    EXPECT_TRUE(m["daily"]["word"].is_string()) << "the day's word from the list";
    // Stored values no run writes read as the objectives repair them: before, position 9 and no text.
    EXPECT_EQ(d[2]["menu"]["objective"],
              json({{"position", 1}, {"text", "Collect 100 Gems In Single Run."}, {"target", 100}}));
}
} // namespace

namespace {
// On a phone the back key under a full-screen ad belongs to the ad. Before, it reached the menu under
// the video: the exit panel opened behind it and an interstitial was asked for over the video.
TEST_F(HeadlessBinary, DecliningTheAdsDialogStopsTheAdsTheAgePopupStarted) {
    const auto r = Run({"--headless", "--prefs", ":memory:", "--script",
                        Script("decline.txt", "wait 8.5\nclick AccetptButton\nwait 0.5\ndump\n"
                                              "click GameStart\nframes 3\ntap 360 640\nframes 2\nkey pause\nframes 1\n"
                                              "click BackToMainMenu\nframes 3\ndump\nclick DeclineButton\nframes 1\ndump\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(d[0]["ads"]["initialized"]) << "the age popup passed starts the ads";
    EXPECT_TRUE(Shows(d[1], "ConsentRoot")) << "the next menu start asks about personalised ads";
    EXPECT_EQ(d[2]["prefs"]["ConsentValue"], 1);
    EXPECT_FALSE(d[2]["ads"]["initialized"]) << "the decline wins";
    EXPECT_EQ(d[2]["ads"]["banner"], "hidden");
}

TEST_F(HeadlessBinary, TheBackKeyUnderAFullScreenAdClosesTheAdAndNothingUnderIt) {
    const auto r = Run({"--headless", "--prefs", ":memory:", "--script",
                        Script("adkeys.txt", "wait 8.5\nclick AccetptButton\nwait 0.5\n"
                                             "click FreeCoins_Video\nframes 1\ndump\n"
                                             "key left\nkey back\nwait 1\ndump\n"
                                             "key back\nwait 1\ndump\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = Dumps(r.out);
    ASSERT_EQ(d.size(), 3u);
    ASSERT_EQ(d[0]["ads"]["rewarded"], "showing");
    EXPECT_EQ(d[1]["ads"]["rewarded"], "loaded") << "back skips the video, as its skip button does; the next is there";
    EXPECT_EQ(d[1]["menu"]["coins"], 0) << "a video skipped earns nothing";
    EXPECT_FALSE(Shows(d[1], "ExitMenu")) << "the menu under the ad never saw the key";
    EXPECT_TRUE(Shows(d[1], "MainMenu"));
    EXPECT_TRUE(Shows(d[2], "ExitMenu")) << "with the ad gone, back is the menu's again";
}
} // namespace

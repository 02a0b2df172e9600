// HeadlessRunner: `meadowrun --headless`, the game without a window, driven by a session script.
//
// Same engine and game code as the window; the differences are a fixed frame time, the recording
// audio backend, the "Headless" platform name and a script instead of a person. Standard output
// carries only `dump` lines, so the same seed and script give the same bytes there.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/Clock.h"

struct HeadlessOptions {
    bool headless = false; // --headless was given
    bool help = false;     // --help was given
    uint64_t seed = 1;
    /// A file path, ":memory:", or empty for the default file in the user's data folder.
    std::string prefs;
    double frameSeconds = 1.0 / 60.0;
    /// A file path, "-" for standard input, or empty for the built-in demo.
    std::string script;
    /// `--set KEY=VALUE` overrides of content/data/settings.json, in the order given.
    std::vector<std::pair<std::string, std::string>> settings;
    /// `--date`: the local day the session runs on (its clock then starts at noon).
    std::optional<eng::CalendarDate> date;
    /// `--render-scale`: "auto" or 0.5 to 1 (checked), empty for the "renderScale" setting. Only a
    /// window draws; a headless run takes the option and has nothing to scale.
    std::string renderScale;
};

class HeadlessRunner {
public:
    static constexpr int kOk = 0, kUsageError = 2;
    /// Another copy of the game holds the profile.
    static constexpr int kProfileInUse = 1;
    /// The shortest frame time `--dt` takes; the longest is the engine's frame clamp.
    static constexpr double kMinFrameSeconds = 1e-4;
    /// The day a headless session runs on when no `--date` is given: a session must repeat itself,
    /// so it never reads the system's calendar.
    static constexpr eng::CalendarDate kHeadlessDate{2026, 6, 1};

    /// Parses the arguments after the program name; nullopt and `error` set on a bad option.
    static std::optional<HeadlessOptions> ParseOptions(std::span<const std::string_view> args, std::string& error);
    /// The usage text (options and script commands).
    static std::string Usage();
    /// The script run when none is given: starts a run with a tap, changes lanes, jumps, dumps.
    static std::string_view DemoScript();

    /// Makes the store of `choice` current: a file path, ":memory:", or "" for the user's default file.
    /// On the desktop a file is locked for this process until EndSession; false, with `inUse` the
    /// line to show, when another copy of the game holds it (nothing is opened then).
    static bool UsePrefs(const std::string& choice, std::string& inUse);
    /// Stands the clock at `date`, or at kHeadlessDate when none is given and `headless`; a windowed
    /// session without `--date` keeps the system's clock.
    static void UseDate(const std::optional<eng::CalendarDate>& date, bool headless);

    /// A script file larger than this is refused: no session needs one, and reading it whole could
    /// take the memory of a mistaken path (a disk image, a device).
    static constexpr size_t kMaxScriptBytes = size_t{64} << 20;
    /// The whole text of a script file; false and why (one short phrase) when it is missing, a
    /// folder, unreadable, too large or not text (it holds NUL bytes).
    static bool ReadScript(const std::string& path, std::string& text, std::string& error);

    /// The shipped settings file (addresses, store pages, the support e-mail).
    static std::string SettingsPath();
    /// Loads `path` into eng::Settings, then the `--set` overrides. A refused file is told on
    /// standard error and the session goes on without its values; an override of a setting the
    /// file does not have is a usage error (false, `error` says which), since it is surely a typo.
    static bool LoadSettings(const std::string& path, const HeadlessOptions& options, std::string& error);

    /// After the scenes are registered and a preference store is in use: seeds the generator,
    /// names the platform, routes the pointer through the UI, registers the native utility, puts the
    /// advertising service (AdsProvider, over whatever SDK is current) in the session and loads build
    /// position 0. Nothing initializes the ads here: the consent gate does.
    static void BeginSession(uint64_t seed, const std::string& platformName = "Headless");
    /// OnApplicationQuit, then the scenes are torn down and the store closed (its last commit),
    /// while the engine's registries still exist rather than in static destruction at exit.
    static void EndSession();
    /// The whole process: store, scenes, session, script, shutdown. Returns the exit code.
    static int Run(const HeadlessOptions& options);
};

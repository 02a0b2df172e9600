#include "app/HeadlessRunner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "app/AdsFake.h"
#include "app/ParseDouble.h"
#include "app/ScriptInterpreter.h"
#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/ProfileLock.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/App.h"
#include "engine/services/NativeBridge.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/RemoteSettings.h"
#include "game/ads/DesktopNativeUtility.h"
#include "platform/sdl/RenderScale.h"

namespace {

// It goes the way a player does: the splash hands over to the main menu, whose play button starts
// the run (one game played in the profile, as for a player).
constexpr std::string_view kDemo = R"(# The built-in demo: through the splash, the consent popup and the menu into a run, step round the
# first stone, jump.
wait 8.5
click AccetptButton
wait 0.5
click GameStart
frames 2
wait 0.5
tap 360 640
wait 0.3
swipe left
wait 1.2
swipe up
wait 1
swipe right
swipe right
wait 1
dump
)";

// from_chars reads digits only for an unsigned type, so "-1", "+1" and " 1" are refused. The check
// on `ptr` refuses leftovers such as "12x", and a number beyond 64 bits comes back as a range
// error.
bool ParseSeed(std::string_view s, uint64_t& out) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

// Both ends of the range are accepted. ParseDouble lets inf and nan through, so they are turned
// away here.
bool ParseFrameSeconds(std::string_view s, double& out) {
    // Longer frames than the engine's clamp would silently run slower than the script says; shorter
    // ones than a tenth of a millisecond turn `wait 1` into more frames than any session can run.
    return ParseDouble(s, out) && std::isfinite(out) &&
           out >= HeadlessRunner::kMinFrameSeconds && out <= eng::Time::kMaxFrameTime;
}

} // namespace

namespace {

// The desktop profile's lock, held from UsePrefs to EndSession.
eng::ProfileLock& HeldProfile() {
    static eng::ProfileLock lock;
    return lock;
}

} // namespace

bool HeadlessRunner::UsePrefs(const std::string& choice, std::string& inUse) {
    if (choice == ":memory:") {
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
        return true;
    }
    const std::string path = choice.empty() ? eng::SqlitePrefsStore::DefaultPath() : choice;
    if (path.empty()) {
        std::cerr << "meadowrun: no home folder is known; preferences are kept in memory for this run\n";
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
        return true;
    }
#ifndef __EMSCRIPTEN__
    // A browser keeps its profile in its own storage, one page at a time; the lock is a desktop
    // matter. Taken before the file is read, so a second copy reads nothing it could later
    // write back over the first copy's progress.
    eng::ProfileLock lock = eng::ProfileLock::Take(path);
    if (lock.state() == eng::ProfileLock::State::HeldElsewhere) {
        inUse = fmt::format("the game is already running on the profile {}; close that copy first", path);
        return false;
    }
    // A lock file that cannot be made means a folder the store cannot write either, and the store
    // says so; a file system without locks is worth its own line.
    std::error_code ec;
    if (lock.state() == eng::ProfileLock::State::Unlocked &&
        std::filesystem::exists(eng::ProfileLock::LockPath(path), ec))
        eng::Log::Warningf("prefs: cannot lock {} ({}); playing on without the guard against a second copy",
                           eng::ProfileLock::LockPath(path), lock.why());
    HeldProfile() = std::move(lock);
#endif
    eng::Prefs::Use(eng::SqlitePrefsStore::Open(path));
    return true;
}


std::optional<HeadlessOptions> HeadlessRunner::ParseOptions(std::span<const std::string_view> args,
                                                            std::string& error) {
    HeadlessOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a != "--seed" && a != "--prefs" && a != "--dt" && a != "--script" && a != "--set" && a != "--date" &&
            a != "--render-scale") {
            error = fmt::format("unknown option \"{}\"", a);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = fmt::format("{} needs a value", a);
            return std::nullopt;
        }
        const std::string_view v = args[++i];
        if (a == "--seed" && !ParseSeed(v, o.seed)) {
            error = fmt::format("--seed needs a whole number from 0 to 18446744073709551615, not \"{}\"", v);
            return std::nullopt;
        }
        if (a == "--dt" && !ParseFrameSeconds(v, o.frameSeconds)) {
            error = fmt::format("--dt needs seconds from 0.0001 to 1/3, not \"{}\"", v);
            return std::nullopt;
        }
        if ((a == "--prefs" || a == "--script") && v.empty()) {
            error = fmt::format("{} needs a non-empty value", a);
            return std::nullopt;
        }
        if (a == "--set") {
            const size_t eq = v.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                error = fmt::format("--set needs KEY=VALUE with a non-empty key, not \"{}\"", v);
                return std::nullopt;
            }
            o.settings.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
        }
        if (a == "--date") {
            std::string why;
            o.date = eng::CalendarDate::Parse(v, &why);
            if (!o.date) {
                error = fmt::format("--date needs a day written YYYY-MM-DD: {}", why);
                return std::nullopt;
            }
        }
        if (a == "--render-scale") {
            std::string why;
            if (!platform::ParseRenderScale(v, &why)) {
                error = fmt::format("--render-scale: {}", why);
                return std::nullopt;
            }
            o.renderScale = v;
        }
        if (a == "--prefs") o.prefs = v;
        if (a == "--script") o.script = v;
    }
    return o;
}

std::string HeadlessRunner::Usage() {
    return "usage: meadowrun [--headless] [--seed N] [--prefs FILE|:memory:] [--dt SECONDS] [--script FILE|-]\n"
           "                 [--set KEY=VALUE]...\n"
           "                 [--date YYYY-MM-DD] [--render-scale S|auto]\n"
           "       meadowrun --help\n"
           "\n"
           "  --headless        run without a window, no GPU, no sound card\n"
           "  --seed N          seed of the game's random generator (default 1)\n"
           "  --prefs FILE      preference store; :memory: keeps nothing (default: the profile in the\n"
           "                    user's data folder)\n"
           "  --dt SECONDS      time of every frame, from 0.0001 to 1/3 (default 1/60)\n"
           "  --script FILE     session script to run, - for standard input (default: a short demo when\n"
           "                    headless; in the window, the player plays)\n"
           "  --set KEY=VALUE   replace one setting of content/data/settings.json (an address, the\n"
           "                    support e-mail); may be given more than once\n"
           "  --date YYYY-MM-DD the local day the game runs on, its clock starting at noon and moving on\n"
           "                    with the frames (default headless: 2026-06-01; in the window: today)\n"
           "  --render-scale S  the window's 3D drawn at S (0.5 to 1) of the view's width and height, the\n"
           "                    UI at full size; auto picks it from the frames' cost while a player plays\n"
           "                    (default: the renderScale setting, shipped as auto)\n"
           "\n"
           "Script commands, one a line, # starts a comment:\n" +
           ScriptParser::CommandSummary();
}

// A given date wins in either mode. Without one, a headless session gets a fixed day, so its
// result does not depend on when it is run.
void HeadlessRunner::UseDate(const std::optional<eng::CalendarDate>& date, bool headless) {
    if (date) eng::Clock::SetDate(*date);
    else if (headless) eng::Clock::SetDate(kHeadlessDate);
    else eng::Clock::UseSystemClock();
}

std::string_view HeadlessRunner::DemoScript() { return kDemo; }

// On failure `text` may hold the part read so far, so callers should use it only after true.
bool HeadlessRunner::ReadScript(const std::string& path, std::string& text, std::string& error) {
    // Read with the system calls, not a stream: a stream opens a folder and reads nothing from it, or
    // stops at a read error, and either looked like an empty script that ran and succeeded.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Opening a folder read-only succeeds, so it has to be recognized here. If fstat itself fails,
    // reading goes on and reports its own error.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "it is a folder";
        return false;
    }
    text.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal arrived before any byte was read; nothing is lost, so the read is tried
            // again.
            if (errno == EINTR) continue;
            // The message is taken before close, which may overwrite errno.
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
        // Checked after each chunk, so the text outgrows the limit by at most one 16 KiB buffer
        // even when the source never ends. A file of exactly the limit passes.
        if (text.size() > kMaxScriptBytes) {
            ::close(fd);
            error = fmt::format("it is larger than {} MiB", kMaxScriptBytes >> 20);
            return false;
        }
    }
    ::close(fd);
    if (text.find('\0') != std::string::npos) {
        error = "it is not a text file";
        return false;
    }
    return true;
}

std::string HeadlessRunner::SettingsPath() { return std::string(MR_CONTENT_DIR) + "/data/settings.json"; }

// The file is loaded first so that the overrides land on top of it. They are applied one by one:
// when a key is refused, those before it are already set, and Run ends the process there.
bool HeadlessRunner::LoadSettings(const std::string& path, const HeadlessOptions& options, std::string& error) {
    std::string why;
    const bool loaded = eng::Settings::Load(path, why);
    if (!loaded) std::cerr << fmt::format("meadowrun: settings refused, links out of the game stay unset: {}\n", why);
    for (const auto& [key, value] : options.settings) {
        // Against a refused file there is nothing to check a key with; the override is all there is.
        if (loaded && !eng::Settings::Has(key)) {
            error = fmt::format("--set: there is no setting \"{}\" in {}", key, path);
            return false;
        }
        eng::Settings::Set(key, value);
    }
    return true;
}

void HeadlessRunner::BeginSession(uint64_t seed, const std::string& platformName) {
    eng::Random::Seed(seed);
    eng::App::SetPlatformName(platformName);
    eng::Engine::SetInputHook([] {
        AdsModel::TakePointerWhileFullScreen();
        eng::UIRouter::RoutePointer();
        AdsModel::TickCurrent();
        AdsModel::TakeKeysWhileFullScreen();
    });
    DesktopNativeUtility::Register();
    // Before any scene, so whatever a scene's first steps ask of the ads finds the service.
    eng::GameObject::Create("AdsProvider").AddComponent<AdsProvider>();
    eng::SceneManager::LoadSceneNow(0);
}

void HeadlessRunner::EndSession() {
    eng::Engine::Shutdown();
    eng::SceneManager::Reset();
    eng::AdsSdk::Use(nullptr);
    eng::NativeBridge::Reset();
    eng::Prefs::Use(nullptr);
    // Only once the store's last commit is made: the next copy may then open the file.
    HeldProfile().Release();
    std::cout.flush();
}

int HeadlessRunner::Run(const HeadlessOptions& options) {
    // Read the script before anything starts, so a missing file costs no start-up and no store.
    std::string scriptText;
    const bool fromStdin = options.script == "-";
    std::string why;
    if (!options.script.empty() && !fromStdin && !ReadScript(options.script, scriptText, why)) {
        std::cerr << fmt::format("meadowrun: cannot read the script {}: {}\n", options.script, why);
        return kUsageError;
    }
    if (options.script.empty()) {
        std::cerr << "meadowrun: no --script given; running the built-in demo script\n";
        scriptText = kDemo;
    }

    std::string settingsError;
    if (!LoadSettings(SettingsPath(), options, settingsError)) {
        std::cerr << "meadowrun: " << settingsError << "\n";
        return kUsageError;
    }
    // Headless: every request fills at once (a script says otherwise), and no link starts a browser.
    auto ads = std::make_shared<AdsFake>();
    eng::AdsSdk::Use(ads);
    eng::UrlOpener::SetMode(eng::UrlOpener::Mode::Record);
    // Same seed, same script, same bytes: no request leaves a headless session unless the command
    // line named an address.
    std::vector<std::string> keysSet;
    for (const auto& kv : options.settings) keysSet.push_back(kv.first);
    RemoteSettings::UseHeadlessReachability(keysSet);

    if (std::string inUse; !UsePrefs(options.prefs, inUse)) {
        std::cerr << "meadowrun: " << inUse << "\n";
        return kProfileInUse;
    }
    UseDate(options.date, true);
    RegisterScenes();
    if (eng::SceneManager::SceneCount() == 0) {
        std::cerr << "meadowrun: no scenes are registered\n";
        return kUsageError;
    }
    BeginSession(options.seed);

    ScriptInterpreter interpreter(options.frameSeconds, std::cout, std::cerr, *ads);
    interpreter.HoldErrorReport();
    const int code = fromStdin ? interpreter.RunStream(std::cin) : interpreter.RunText(scriptText);

    EndSession();
    std::cerr << interpreter.heldReport() << std::flush;
    return code;
}

#include "app/WindowedRunner.h"

#include <SDL.h>
#include <chrono>
#include "platform/sdl/Gl.h"
#include <filesystem>
#include <fmt/format.h>
#include <iostream>
#include <optional>
#include <thread>

#include "app/FramePacer.h"
#include "app/ScriptInterpreter.h"
#include "content/audio/SoundBank.h"
#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlOpener.h"
#include "game/ads/HouseAdsSdk.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RenderScale.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/ScenePass.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"

namespace {

// How far above the display's rate a window with vsync may run before the pacer steps in.
constexpr double kVsyncSlack = 1.25;

struct View {
    platform::SdlWindow window;
    platform::GlRenderer scene;
    platform::TextRenderer text;
    std::unique_ptr<platform::UiRenderer> ui;
    platform::ScenePass pass;       // the window's 3D at its render scale
    platform::ScenePass shotPass;   // screenshots', at the same scale: their own size and picture
    std::optional<platform::RenderScaleController> dynamic; // played windows in the dynamic mode

    // The game view into the window: the 3D pass at its scale (none under an opaque full-screen
    // layer), then the UI on top at full size. In a browser the 3D fills the page (a tall phone's
    // screen has no bars: the world goes on above and below the canvas) while the UI keeps the
    // canvas's shape inside it; a desktop window keeps its bars.
    void DrawToWindow() {
        window.BeginFrame();
        const eng::Rect vp = window.ViewportRect();
        ui->Prepare(vp);
#if defined(__EMSCRIPTEN__)
        const eng::Vec2 d = window.DrawableSize();
        pass.Draw(scene, {0.0f, 0.0f, d.x, d.y}, 0, ui->coversView());
        glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.w), static_cast<GLsizei>(vp.h));
#else
        pass.Draw(scene, vp, 0, ui->coversView());
#endif
        ui->Draw(vp);
    }

    // The game view at the canvas size, offscreen, written as a PNG. Returns "" or the failure.
    std::string Screenshot(const std::string& path) {
        // The folder's own failure is the cause worth telling; the write after it would only add
        // "No such file or directory".
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty() && !std::filesystem::create_directories(parent, ec) && ec)
            return fmt::format("cannot make the folder {}: {}", parent.string(), ec.message());
        std::string error;
        auto target = platform::RenderTarget::Create(static_cast<int>(eng::Canvas::kWidth), static_cast<int>(eng::Canvas::kHeight), error);
        if (!target) return "cannot make an offscreen view: " + error;
        target->Bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const eng::Rect view{0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())};
        ui->Prepare(view);
        shotPass.SetScale(pass.scale());
        shotPass.Draw(scene, view, target->framebuffer(), ui->coversView());
        ui->Draw(view);
        const bool ok = target->SavePng(path, error);
        platform::RenderTarget::Unbind();
        if (!ok) return error;
        eng::Log::Infof("Screenshot saved to {}", path);
        return {};
    }
};

// The scale the options ask for: --render-scale, else the "renderScale" setting, else 1. A setting
// that is not a scale is told once and read as 1.
platform::RenderScaleChoice ChosenRenderScale(const HeadlessOptions& options) {
    if (!options.renderScale.empty())
        if (auto c = platform::ParseRenderScale(options.renderScale)) return *c; // checked when parsed
    const std::string setting = eng::Settings::Get("renderScale");
    if (setting.empty()) return {};
    std::string error;
    if (auto c = platform::ParseRenderScale(setting, &error)) return *c;
    eng::Log::Warningf("The renderScale setting is refused ({}); the 3D draws at full size", error);
    return {};
}

std::string ScreenshotPath() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return fmt::format("screenshots/meadowrun-{}.png", ms);
}

std::unique_ptr<View>& TheView() {
    static std::unique_ptr<View> view;
    return view;
}
std::shared_ptr<HouseAdsSdk>& TheAds() {
    static std::shared_ptr<HouseAdsSdk> ads;
    return ads;
}

} // namespace

int WindowedRunner::Open(const HeadlessOptions& options, const std::string& platformName) {
    std::string error;
    if (!HeadlessRunner::LoadSettings(HeadlessRunner::SettingsPath(), options, error)) {
        std::cerr << "meadowrun: " << error << "\n";
        return HeadlessRunner::kUsageError;
    }

    // Before the window opens: a second copy on the same profile says so and goes no further.
    if (std::string inUse; !HeadlessRunner::UsePrefs(options.prefs, inUse)) {
        std::cerr << "meadowrun: " << inUse << "\n";
        // A player who started the game from a menu sees no terminal; a scripted run has one. Where
        // the system has no way to show the box, the line above is all there is.
        if (options.script.empty() &&
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Meadow Run", ("Meadow Run: " + inUse + ".").c_str(),
                                     nullptr) != 0)
            std::cerr << "meadowrun: cannot show that in a window: " << SDL_GetError() << "\n";
        return HeadlessRunner::kProfileInUse;
    }
    auto view = std::make_unique<View>();
    if (!view->window.Open(540, 960, &error)) {
        std::cerr << "meadowrun: cannot open the game window: " << error
                  << "\n(run `meadowrun --headless` to play a scripted session without a display)\n";
        return kWindowError;
    }
    if (!view->scene.Init(error) || !view->text.Init(&error)) {
        std::cerr << "meadowrun: cannot start the renderer: " << error << "\n";
        return kWindowError;
    }
    view->ui = std::make_unique<platform::UiRenderer>(view->text);
    if (!view->ui->Init(&error)) {
        std::cerr << "meadowrun: cannot start the UI renderer: " << error << "\n";
        return kWindowError;
    }
    auto audio = std::make_shared<platform::SdlAudio>();
    if (audio->Open(&error)) eng::Audio::UseBackend(audio);
    else eng::Log::Warningf("Sound is off: {}", error);

    // The window shows the studio's house ads, also in scripted runs, where the `ads` commands
    // drive them as the fake is driven headless. Scripted runs open no links: they are for pictures.
    TheAds() = std::make_shared<HouseAdsSdk>();
    eng::AdsSdk::Use(TheAds());
    eng::UrlOpener::SetMode(options.script.empty() ? eng::UrlOpener::Mode::System : eng::UrlOpener::Mode::Record);

    HeadlessRunner::UseDate(options.date, false);
    // Made while the splash shows, so no screen's load waits for the music.
    SoundBank::StartMaking();
    RegisterScenes();
    HeadlessRunner::BeginSession(options.seed, platformName);
    HouseAdsSdk::BuildView();
    // The dynamic mode needs the frames' real cost: a played desktop window measures it. A script
    // draws at a fixed scale so its pictures repeat (the dynamic mode's start, 1, unless a fixed
    // one is asked for). A browser cannot see how long its GPU process draws, only the pace of its
    // animation frames: there the 3D's share of the screen's pixel density follows that pace,
    // while the UI keeps the screen's own.
    const platform::RenderScaleChoice scale = ChosenRenderScale(options);
    view->pass.SetScale(scale.scale);
    if (scale.dynamic && options.script.empty()) view->dynamic.emplace(1000.0 / 60.0, scale.scale);
    View* v = view.get();
    eng::Engine::SetRenderHook([v] { v->DrawToWindow(); });
    view->window.SetFocusCallback([](bool focused) { eng::Engine::SetApplicationFocus(focused); });
    TheView() = std::move(view);
    return HeadlessRunner::kOk;
}

bool WindowedRunner::PumpEvents() { return TheView()->window.PumpEvents() && !eng::Engine::QuitRequested(); }

void WindowedRunner::PlayFrame(double seconds) {
    View& view = *TheView();
    const uint64_t start = SDL_GetPerformanceCounter();
    eng::Engine::Frame(seconds);
    view.window.Swap();
    if (view.dynamic) {
        const float before = view.pass.scale();
#if defined(__EMSCRIPTEN__)
        // The browser's frames: `seconds` is the time since the last animation frame.
        (void)start;
        view.pass.SetScale(view.dynamic->AddPacedFrame(seconds * 1000.0));
#else
        // What the frame cost: its steps, its drawing and the wait for the frame before it to be
        // drawn; with vsync the swap's own wait is the display's, not the frame's.
        double busy = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
        if (view.window.vsync()) busy -= view.window.lastSwapSeconds();
        view.pass.SetScale(view.dynamic->AddFrame(busy * 1000.0));
#endif
        if (view.pass.scale() != before) eng::Log::Infof("Render scale {:.3f}", view.pass.scale());
    }
    if (eng::Input::GetKeyDown(eng::Key::Screenshot)) {
        const std::string path = ScreenshotPath();
        if (auto e = view.Screenshot(path); !e.empty()) eng::Log::Errorf("Screenshot failed: {}", e);
    }
}

void WindowedRunner::ScriptFrame(double seconds) {
    View& view = *TheView();
    view.window.PumpEvents();
    eng::Engine::Frame(seconds);
    view.window.Swap();
}

std::string WindowedRunner::Screenshot(const std::string& path) { return TheView()->Screenshot(path); }

void WindowedRunner::SetVisible(bool visible) { TheView()->window.SetVisible(visible); }

HouseAdsSdk& WindowedRunner::Ads() { return *TheAds(); }

void WindowedRunner::Close() {
    HeadlessRunner::EndSession();
    eng::Engine::SetRenderHook(nullptr);
    eng::Audio::UseBackend(nullptr);
    TheAds().reset();
    if (TheView()) {
        TheView()->pass.Release();
        TheView()->shotPass.Release();
    }
    TheView().reset();
}

int WindowedRunner::Run(const HeadlessOptions& options) {
    std::string scriptText, why;
    if (!options.script.empty() && options.script != "-" && !HeadlessRunner::ReadScript(options.script, scriptText, why)) {
        std::cerr << fmt::format("meadowrun: cannot read the script {}: {}\n", options.script, why);
        return HeadlessRunner::kUsageError;
    }
    if (const int opened = Open(options, "Linux"); opened != HeadlessRunner::kOk) return opened;

    int code = 0;
    std::string scriptReport; // printed after the quit steps' lines, as the last line
    if (!options.script.empty()) {
        // Scripted: fixed frame time for repeatable pictures; the window still shows every frame.
        ScriptHooks hooks;
        hooks.frame = ScriptFrame;
        hooks.screenshot = Screenshot;
        ScriptInterpreter interpreter(options.frameSeconds, std::cout, std::cerr, Ads(), hooks);
        interpreter.HoldErrorReport();
        code = options.script == "-" ? interpreter.RunStream(std::cin) : interpreter.RunText(scriptText);
        scriptReport = interpreter.heldReport();
    } else {
        // Played: real frame times (the engine clamps long ones), at most the display's rate. With
        // vsync the swap keeps that rate; the pacer then only stops a driver that accepts vsync
        // but does not wait from running unbounded, so it allows a little more than the rate.
        const platform::SdlWindow& window = TheView()->window;
        const double rate = window.RefreshRate() * (window.vsync() ? kVsyncSlack : 1.0);
        FramePacer pacer(rate);
        const auto start = std::chrono::steady_clock::now();
        const auto seconds = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        double last = seconds();
        while (PumpEvents()) {
            const double now = seconds();
            PlayFrame(now - last);
            last = now;
            if (const double wait = pacer.WaitAfterFrame(seconds()); wait > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }

    Close();
    std::cerr << scriptReport << std::flush;
    return code;
}

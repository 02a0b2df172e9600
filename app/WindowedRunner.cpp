#include "app/WindowedRunner.h"

#include <SDL.h>
#include <chrono>
#include "platform/sdl/Gl.h"
#include <filesystem>
#include <fmt/format.h>
#include <iostream>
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
#include "engine/services/UrlOpener.h"
#include "game/ads/HouseAdsSdk.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RenderTarget.h"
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

    // The game view into the window: letterboxed 3D pass, then the UI on top.
    void DrawToWindow() {
        window.BeginFrame();
        const eng::Rect vp = window.ViewportRect();
        scene.Render(static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h));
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
        scene.Render(target->width(), target->height());
        ui->Draw({0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())});
        const bool ok = target->SavePng(path, error);
        platform::RenderTarget::Unbind();
        if (!ok) return error;
        eng::Log::Infof("Screenshot saved to {}", path);
        return {};
    }
};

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
    View* v = view.get();
    eng::Engine::SetRenderHook([v] { v->DrawToWindow(); });
    view->window.SetFocusCallback([](bool focused) { eng::Engine::SetApplicationFocus(focused); });
    TheView() = std::move(view);
    return HeadlessRunner::kOk;
}

bool WindowedRunner::PumpEvents() { return TheView()->window.PumpEvents() && !eng::Engine::QuitRequested(); }

void WindowedRunner::PlayFrame(double seconds) {
    View& view = *TheView();
    eng::Engine::Frame(seconds);
    view.window.Swap();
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

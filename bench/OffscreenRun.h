// OffscreenRun: the run scene on a fresh engine and a profile in memory, its first touch queued,
// with the window's renderers (3D, text, UI) drawing into an offscreen target of the default
// window's size. The benchmarks that time what the window draws start from it.
#pragma once
#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameStatics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/OffscreenContext.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"

struct OffscreenRun {
    static constexpr int kWidth = 540, kHeight = 960;

    std::unique_ptr<platform::OffscreenContext> context;
    std::unique_ptr<platform::GlRenderer> scene;
    std::unique_ptr<platform::TextRenderer> text;
    std::unique_ptr<platform::UiRenderer> ui;
    std::unique_ptr<platform::RenderTarget> target;

    /// A GL context, then "Game Play" loaded with the touch that starts the run queued. `beforeLoad`
    /// writes what the run should find in the profile (it may be empty).
    template <typename BeforeLoad>
    bool OpenScene(std::string& error, BeforeLoad&& beforeLoad) {
        context = platform::OffscreenContext::Create(error);
        if (!context) return false;
        eng::Engine::ResetForTests();
        ResetGameStatics();
        eng::Log::SetEcho(false);
        eng::Audio::UseBackend(nullptr);
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
        beforeLoad();
        RegisterScenes();
        eng::SceneManager::LoadSceneNow("Game Play");
        eng::Input::QueuePointerDown({360, 640});
        eng::Input::QueuePointerUp({360, 640});
        return true;
    }
    bool OpenScene(std::string& error) {
        return OpenScene(error, [] {});
    }

    /// The renderers and the target, after OpenScene.
    bool OpenRenderers(std::string& error) {
        scene = std::make_unique<platform::GlRenderer>();
        text = std::make_unique<platform::TextRenderer>();
        if (!scene->Init(error) || !text->Init(&error)) return false;
        ui = std::make_unique<platform::UiRenderer>(*text);
        if (!ui->Init(&error)) return false;
        target = platform::RenderTarget::Create(kWidth, kHeight, error);
        return target != nullptr;
    }

    ~OffscreenRun() {
        if (ui) ui->Release();
        ui.reset();
        text.reset();
        scene.reset();
        target.reset();
        eng::SceneManager::Reset();
        eng::Engine::ResetForTests();
    }
};

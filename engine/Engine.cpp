#include "engine/Engine.h"

#include "engine/anim/Tween.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/App.h"
#include "engine/services/Clock.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"

namespace eng {
namespace {
struct Hooks {
    std::function<void()> render, input;
    bool focused = true;
};
Hooks& H() {
    static Hooks h;
    return h;
}
} // namespace

void Engine::Frame(double unscaledSeconds) {
    auto& h = H();
    World::SetInFrame(true);
    Time::BeginFrame(unscaledSeconds);
    Input::BeginFrame();
    if (h.input) h.input();
    World::RunStarts();
    // Runs as many times as Time grants a step, possibly not at all, so per-frame work belongs in
    // RunUpdate.
    while (Time::TakeFixedStep()) {
        Time::BeginFixedStep();
        World::RunFixedUpdate();
        Physics::Step(Time::fixedDeltaTime());
        Time::EndFixedStep();
    }
    World::RunUpdate();
    Scheduler::RunDue();
    Scheduler::ResumeRoutines();
    Tweens::Step();
    World::RunLateUpdate();
    if (h.render) h.render();
    World::FlushDestroyed();
    World::SetInFrame(false);
    // Comes after the flush and with the in-frame mark off, so no behaviour is mid-update when the
    // scene changes.
    SceneManager::ApplyPendingLoad();
    Prefs::CommitFrame();
}

void Engine::SetRenderHook(std::function<void()> hook) { H().render = std::move(hook); }
void Engine::SetInputHook(std::function<void()> hook) { H().input = std::move(hook); }

void Engine::SetApplicationFocus(bool focused) {
    // A repeated state is dropped, so components hear changes only.
    if (H().focused == focused) return;
    H().focused = focused;
    SceneManager::ForEachObject([focused](GameObject& g) {
        // Indexed, with the size read again each pass, because a callback may add components and
        // invalidate iterators.
        for (size_t i = 0; i < g.components().size(); ++i) {
            Behaviour& b = *g.components()[i];
            if (b.IsAlive() && b.awoken()) World::Safe(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
        }
    });
}

bool Engine::applicationFocused() { return H().focused; }

// The request is the application's (App::Quit); the frame loop only reads it.
void Engine::RequestQuit() { App::Quit(); }
bool Engine::QuitRequested() { return App::QuitRequested(); }

void Engine::Shutdown() {
    SceneManager::ForEachObject([](GameObject& g) {
        for (size_t i = 0; i < g.components().size(); ++i) {
            Behaviour& b = *g.components()[i];
            if (b.IsAlive() && b.awoken()) World::Safe(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); });
        }
    });
    // Follows the quit callbacks so that preferences they write are committed too.
    Prefs::CommitFrame();
}

void Engine::ResetForTests() {
    SceneManager::Reset();
    World::Reset();
    Scheduler::Reset();
    Physics::Reset();
    Tweens::Reset();
    Time::Reset();
    Input::Reset();
    Canvas::SetTopStrip(0.0f);
    Clock::UseSystemClock();
    // The generator and the hooks outlive every scene: left as a test had them, the next test's
    // track and input routing would depend on which tests ran before it in the same process.
    Random::Reset();
    H() = Hooks{};
    App::ResetQuitRequest();
}

} // namespace eng

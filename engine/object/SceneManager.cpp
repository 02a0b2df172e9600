#include "engine/object/SceneManager.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/World.h"

namespace eng {
namespace {
struct Entry {
    std::string name;
    SceneBuilder builder;
};
struct State {
    std::vector<Entry> list;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::optional<int> pending;
};
State& S() {
    static State s;
    return s;
}

// Destroys live roots only, since a root takes its tree with it, then flushes at once so that
// OnDestroy has run before the caller drops the scene.
void DestroyScene(Scene& scene) {
    for (const auto& o : scene.objects())
        if (o->IsAlive() && !o->transform().parent()) GameObject::Destroy(o.get());
    World::FlushDestroyed();
}
} // namespace

void SceneManager::Register(std::string name, SceneBuilder builder) { S().list.push_back({std::move(name), std::move(builder)}); }

int SceneManager::SceneCount() { return static_cast<int>(S().list.size()); }

std::string SceneManager::SceneNameAt(int i) {
    return i >= 0 && i < SceneCount() ? S().list[static_cast<size_t>(i)].name : std::string();
}

// With duplicate names the earliest registration wins.
int SceneManager::BuildIndexOf(std::string_view name) {
    for (size_t i = 0; i < S().list.size(); ++i)
        if (S().list[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(std::string_view name) {
    const int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Errorf("Scene \"{}\" is not in the build list", name);
        return false;
    }
    return LoadScene(i);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Errorf("Scene at build position {} does not exist", buildIndex);
        return false;
    }
    // A later request replaces this one; only the last is loaded.
    S().pending = buildIndex;
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    const int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Errorf("Scene \"{}\" is not in the build list", name);
        return false;
    }
    return LoadSceneNow(i);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    auto& s = S();
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Errorf("Scene at build position {} does not exist", buildIndex);
        return false;
    }
    // Cleared before teardown, so a LoadScene call from an OnDestroy hook or the builder stays
    // pending for the next ApplyPendingLoad.
    s.pending.reset();
    if (s.active) {
        DestroyScene(*s.active);
        s.active.reset();
    }
    const Entry& e = s.list[static_cast<size_t>(buildIndex)];
    s.active = std::make_unique<Scene>(e.name, buildIndex);
    World::BeginBuild();
    // A std::exception from the builder is logged and swallowed, so EndBuild still balances
    // BeginBuild; objects built so far stay, and the load still returns true.
    try {
        e.builder(*s.active);
    } catch (const std::exception& ex) {
        Log::Errorf("Building scene \"{}\" failed: {}", e.name, ex.what());
    }
    World::EndBuild();
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (auto p = S().pending) LoadSceneNow(*p);
}

Scene* SceneManager::ActiveScene() {
    auto& s = S();
    // Index -1 and the empty name mark a scene that came from no build list entry.
    if (!s.active) s.active = std::make_unique<Scene>("", -1);
    return s.active.get();
}

std::string SceneManager::ActiveSceneName() { return S().active ? S().active->name : std::string(); }

Scene& SceneManager::PersistentScene() {
    auto& s = S();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
    return *s.persistent;
}

void SceneManager::ForEachObject(const std::function<void(GameObject&)>& fn) {
    auto& s = S();
    // Both pointers are read before the first visit, so a persistent scene first created by a
    // visitor is not walked.
    for (Scene* sc : {s.active.get(), s.persistent.get()}) {
        if (!sc) continue;
        // By index: a visitor may create objects.
        for (size_t i = 0; i < sc->objects().size(); ++i) {
            GameObject& g = *sc->objects()[i];
            if (g.IsAlive()) fn(g);
        }
    }
}

size_t SceneManager::LiveObjectCount() {
    auto& s = S();
    return (s.active ? s.active->liveObjectCount() : 0) + (s.persistent ? s.persistent->liveObjectCount() : 0);
}

void SceneManager::FreeDestroyed() {
    auto& s = S();
    if (s.active) s.active->FreeDestroyed();
    if (s.persistent) s.persistent->FreeDestroyed();
}

void SceneManager::Reset() {
    auto& s = S();
    // Both scenes are flushed before either is released.
    if (s.active) DestroyScene(*s.active);
    if (s.persistent) DestroyScene(*s.persistent);
    s.active.reset();
    s.persistent.reset();
    s.list.clear();
    s.pending.reset();
}

} // namespace eng

#include "engine/object/World.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"

namespace eng {
namespace {
struct State {
    int buildDepth = 0;
    bool inFrame = false;
    std::vector<Behaviour*> deferredAwake;
    std::vector<Behaviour*> pendingStart;
    std::vector<Behaviour*> fixed, update, late;
    std::vector<GameObject*> destroyed;
};
State& S() {
    static State s;
    return s;
}

} // namespace

// Runs one tick list; components that do not override the hook drop out of the list.
template <class Call> void World::RunList(std::vector<Behaviour*>& list, uint8_t flag, const char* hook, Call call) {
    const size_t n = list.size();
    size_t w = 0;
    for (size_t r = 0; r < n; ++r) {
        Behaviour* b = list[r];
        if (!b->IsAlive() || !(b->ticks_ & flag)) continue;
        list[w++] = b;
        if (!b->isActiveAndEnabled()) continue;
        Safe(*b, hook, [&] { call(*b); });
        if (!(b->ticks_ & flag)) --w;
    }
    // Anything appended during the pass (none expected) is kept after the survivors.
    for (size_t r = n; r < list.size(); ++r) list[w++] = list[r];
    list.resize(w);
}

void World::BeginBuild() { ++S().buildDepth; }

void World::EndBuild() {
    auto& s = S();
    if (--s.buildDepth > 0) return;
    // Awake in creation order; a hook may create more objects, which join this same list.
    for (size_t i = 0; i < s.deferredAwake.size(); ++i) {
        Behaviour* b = s.deferredAwake[i];
        if (b->IsAlive() && !b->awoken_ && b->gameObject().activeInHierarchy()) Activate(*b);
    }
    s.deferredAwake.clear();
}

bool World::Building() { return S().buildDepth > 0; }

void World::DeferAwake(Behaviour& b) { S().deferredAwake.push_back(&b); }

void World::Activate(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        Safe(b, "Awake", [&] { b.Awake(); });
    }
    if (!b.isActiveAndEnabled()) return;
    Safe(b, "OnEnable", [&] { b.OnEnable(); });
    if (!b.started_ && !b.queuedForStart_ && b.IsAlive()) {
        b.queuedForStart_ = true;
        S().pendingStart.push_back(&b);
    }
}

void World::QueueDestroy(GameObject& root) { S().destroyed.push_back(&root); }

void World::QueueRestart(Behaviour& b) {
    if (!b.IsAlive() || b.queuedForStart_) return;
    b.started_ = false;
    // Switched off, it is queued again when it is switched on, as a new component would be.
    if (!b.isActiveAndEnabled()) return;
    b.queuedForStart_ = true;
    S().pendingStart.push_back(&b);
}

void World::RunStarts() {
    auto& s = S();
    // Index loop: Start may create objects whose components start in this same pass.
    for (size_t i = 0; i < s.pendingStart.size(); ++i) {
        Behaviour* b = s.pendingStart[i];
        if (!b->IsAlive() || b->started_) continue;
        b->queuedForStart_ = false;
        if (!b->isActiveAndEnabled()) continue; // re-queued when it is switched on again
        b->started_ = true;
        Safe(*b, "Start", [&] { b->Start(); });
        if (!b->IsAlive() || b->listed_) continue;
        b->listed_ = true;
        if (b->ticks_ & Behaviour::kTickFixed) s.fixed.push_back(b);
        if (b->ticks_ & Behaviour::kTickUpdate) s.update.push_back(b);
        if (b->ticks_ & Behaviour::kTickLate) s.late.push_back(b);
    }
    s.pendingStart.clear();
}

void World::RunFixedUpdate() { RunList(S().fixed, Behaviour::kTickFixed, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); }); }
void World::RunUpdate() { RunList(S().update, Behaviour::kTickUpdate, "Update", [](Behaviour& b) { b.Update(); }); }
void World::RunLateUpdate() { RunList(S().late, Behaviour::kTickLate, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); }); }

void World::FlushDestroyed() {
    auto& s = S();
    if (s.destroyed.empty()) return;
    // OnDestroy may destroy more objects; keep going until nothing new was queued.
    for (size_t i = 0; i < s.destroyed.size(); ++i) {
        GameObject* root = s.destroyed[i];
        struct Visit {
            static void OnDestroyTree(GameObject& g) {
                for (size_t c = 0; c < g.components().size(); ++c) {
                    Behaviour& b = *g.components()[c];
                    if (b.awoken_) Safe(b, "OnDestroy", [&] { b.OnDestroy(); });
                }
                for (Transform* t : g.transform().children()) OnDestroyTree(t->gameObject());
            }
        };
        Visit::OnDestroyTree(*root);
    }
    for (GameObject* root : s.destroyed) {
        root->transform().DetachDestroyed();
    }
    s.destroyed.clear();
    auto dead = [](Behaviour* b) { return !b->IsAlive(); };
    std::erase_if(s.pendingStart, dead);
    std::erase_if(s.fixed, dead);
    std::erase_if(s.update, dead);
    std::erase_if(s.late, dead);
    std::erase_if(s.deferredAwake, dead);
    SceneManager::FreeDestroyed();
}

bool World::InFrame() { return S().inFrame; }
void World::SetInFrame(bool on) { S().inFrame = on; }

size_t World::TickListSize() { return S().update.size() + S().late.size() + S().fixed.size(); }

void World::Reset() {
    auto& s = S();
    s.deferredAwake.clear();
    s.pendingStart.clear();
    s.fixed.clear();
    s.update.clear();
    s.late.clear();
    s.destroyed.clear();
    s.buildDepth = 0;
}

} // namespace eng

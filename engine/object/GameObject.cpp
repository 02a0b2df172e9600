#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"

namespace eng {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene_ : SceneManager::ActiveScene();
    // The constructor is private, so std::make_unique could not reach it. The scene takes
    // ownership before the object gets its parent.
    GameObject& g = scene->Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    if (parent) g.transform_.SetParent(parent, false);
    return g;
}

void GameObject::Attach(std::unique_ptr<Behaviour> c) {
    Behaviour& b = *c;
    b.gameObject_ = this;
    b.index_ = static_cast<uint32_t>(components_.size());
    components_.push_back(std::move(c));
    b.SyncRoster();
    if (World::Building()) World::DeferAwake(b);
    else if (activeInHierarchy_) World::Activate(b);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || !IsAlive()) return;
    activeSelf_ = on;
    Transform* p = transform_.parent();
    // Under an inactive parent the flag is stored but the cached state stays false, so no hook
    // runs until the parent comes on.
    Propagate(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    // A child lives and dies with its parent's scene: left in its old scene it would be freed with
    // that scene while the parent, say a survivor of scene loads, still lists it among its children.
    if (p && p->gameObject().scene_ != scene_) MoveTree(*this, *p->gameObject().scene_);
    // Without a parent only the object's own flag counts, and it stays in its present scene. The
    // move above comes first, so hooks run here already see the new scene.
    Propagate(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::MoveTree(GameObject& g, Scene& to) {
    if (g.scene_ != &to) {
        // Its place in scene order changes: its rostered components leave and join again under it.
        for (auto& c : g.components_) c->LeaveRoster();
        if (auto owned = g.scene_->Release(&g)) to.Adopt(std::move(owned));
        for (auto& c : g.components_) c->SyncRoster();
    }
    for (Transform* c : g.transform_.children()) MoveTree(c->gameObject(), to);
}

void GameObject::Propagate(bool parentActive) {
    if (!IsAlive()) return;
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Rosters follow the switch at once, also inside a build, which defers only the hooks.
        for (auto& c : components_) c->SyncRoster();
        if (!World::Building()) {
            if (now) BecameActive();
            else BecameInactive();
        }
    }
    // Children by index: a hook may add children.
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        Transform* c = transform_.children()[i];
        if (c->IsAlive()) c->gameObject_->Propagate(activeInHierarchy_);
    }
}

void GameObject::BecameActive() {
    // Indexed because a hook may add components and make the vector reallocate. The loop ends as
    // soon as a hook switches the object off.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Behaviour& b = *components_[i];
        if (b.IsAlive()) World::Activate(b);
    }
}

void GameObject::BecameInactive() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Behaviour& b = *components_[i];
        if (!b.IsAlive() || !b.awoken_) continue;
        b.StopAllCoroutines();
        if (b.enabled()) World::Safe(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void GameObject::KillTree() {
    for (auto& c : components_) {
        c->CancelInvoke();
        c->StopAllCoroutines();
    }
    for (Transform* c : transform_.children())
        if (c->IsAlive()) c->gameObject_->KillTree();
    for (auto& c : components_) static_cast<Object&>(*c).Kill();
    transform_.Kill();
    Kill();
}

void GameObject::Destroy(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (obj->activeInHierarchy_) {
        // Switch the whole tree off first so every OnDisable runs while Refs still work.
        const bool own = obj->activeSelf_;
        // With its own flag cleared, Propagate(true) works out false whatever the parent's state
        // is, and the whole tree goes inactive. The flag is then put back, so activeSelf() reads
        // as before.
        obj->activeSelf_ = false;
        obj->Propagate(true);
        obj->activeSelf_ = own;
    }
    // Must follow Propagate, which returns at once on a dead object and would run no OnDisable.
    // Only the top object is queued.
    obj->KillTree();
    World::QueueDestroy(*obj);
}

void GameObject::DontDestroyOnLoad(GameObject& obj) {
    // Given a child, this moves the whole tree from its root, because a child shares its parent's
    // scene.
    Transform* root = obj.transform_.root();
    GameObject& r = root->gameObject();
    Scene& target = SceneManager::PersistentScene();
    if (r.scene_ == &target) return;
    MoveTree(r, target);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // One remembered object per tag asked for; a game asks for a handful of tags.
    struct Found {
        std::string tag;
        Ref<GameObject> object;
    };
    static std::vector<Found> remembered;
    auto it = std::find_if(remembered.begin(), remembered.end(), [&](const Found& f) { return f.tag == tag; });
    // A remembered object may since have been destroyed, switched off or retagged, so all three
    // are checked before it is returned.
    if (it != remembered.end())
        if (GameObject* g = it->object.Get(); g && g->activeInHierarchy_ && g->tag == tag) return g;
    GameObject* found = nullptr;
    SceneManager::ForEachObject([&](GameObject& g) {
        // The walk does not stop early; `!found` keeps the first match.
        if (!found && g.activeInHierarchy_ && g.tag == tag) found = &g;
    });
    // A failed search stores null, so the next call for that tag walks the scenes again.
    if (it != remembered.end()) it->object = found;
    else remembered.push_back({std::string(tag), found});
    return found;
}

// Nothing is remembered here: each call walks every object and builds a new list, empty when none
// match.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy_ && g.tag == tag) out.push_back(&g);
    });
    return out;
}

// Also a full walk on each call, so a result needed often is better kept in a Ref.
GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (!found && g.activeInHierarchy_ && g.name == name) found = &g;
    });
    return found;
}

} // namespace eng

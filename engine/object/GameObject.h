// GameObject: a named node of a scene with a tag, a layer, an active flag, a Transform and
// components. Objects are owned by their Scene; code keeps Ref<GameObject>, never raw pointers
// across frames.
//
// Creation: GameObject::Create (runtime) or a scene/prefab build function. Inside a build, Awake is
// deferred until the whole build is done, so build code can wire fields first.
// Destruction: Destroy() switches the object off at once, Refs read as gone at once, OnDestroy runs
// and the memory is freed at the end of the frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"

namespace eng {

class Behaviour;
class Scene;

class GameObject : public Object {
public:
    /// Makes a new active object in the active scene (or under `parent`, in the parent's scene).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    /// Switches the object off now, makes every Ref to it and its children gone, frees it at frame end.
    static void Destroy(GameObject* obj);
    static void Destroy(const Ref<GameObject>& obj) { Destroy(obj.Get()); }
    /// Marks a root object (and its children) to survive scene loads.
    static void DontDestroyOnLoad(GameObject& obj);

    /// An active object with this tag in any loaded scene, or nullptr. The object a tag found last
    /// is returned again while it stays alive, active and tagged, so asking every frame or from
    /// hundreds of markers costs no scene walk; otherwise the first in creation order is found.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// First active object with this name, or nullptr.
    static GameObject* Find(std::string_view name);
    /// First live component of type T on an active object, or nullptr.
    template <class T> static T* FindObjectOfType();
    /// Every live component of type T (also on inactive objects when includeInactive).
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every parent's.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... A> T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// First live component of type T (or derived), or nullptr.
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    // Engine-internal.
    void OnParentChanged();
    /// Its place in the order a walk of every object meets them (see Roster): larger is later.
    uint64_t sceneOrder() const { return sceneOrder_; }

private:
    friend class Scene;
    friend class World;
    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Behaviour> c);
    void Propagate(bool parentActive);
    void BecameActive();
    void BecameInactive();
    void KillTree();
    /// Hands `g` and its whole subtree to the scene `to`.
    static void MoveTree(GameObject& g, Scene& to);

    Transform transform_{*this};
    Scene* scene_ = nullptr;
    uint64_t sceneOrder_ = 0; // set by the scene that adopts it
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

/// Convenience for game code that reads like the engine it was designed against.
inline void Destroy(GameObject* obj) { GameObject::Destroy(obj); }

// The component type stays incomplete here (Behaviour.h includes this header): the templates
// below reach a component only through T, which derives from it.

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if ((includeInactive || activeInHierarchy_))
        if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (c->IsAlive())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
    for (Transform* c : transform_.children())
        if (c->IsAlive()) c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::FindObjectOfType() {
    T* found = nullptr;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (found || !g.activeInHierarchy()) return;
        found = g.GetComponent<T>();
    });
    return found;
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (const auto& c : g.components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
    });
    return out;
}

} // namespace eng

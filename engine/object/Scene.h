// Scene: a named set of objects built by a scene builder, freed together when another scene loads.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
    /// `persistent`: the scene of the survivors of scene loads, whose objects come after every
    /// other scene's in scene order.
    Scene(std::string n, int index, bool persistent = false)
        : name(std::move(n)), buildIndex(index), persistent_(persistent) {}
    ~Scene();
    std::string name;
    int buildIndex;

    /// Every object of the scene in creation order (destroyed ones until the frame ends).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t liveObjectCount() const;

    // Engine-internal.
    GameObject& Adopt(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> Release(GameObject* obj);
    void FreeDestroyed();

private:
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

} // namespace eng

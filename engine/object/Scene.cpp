#include "engine/object/Scene.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace eng {

// Defined here because deleting through unique_ptr needs the complete GameObject type.
Scene::~Scene() = default;

size_t Scene::liveObjectCount() const {
    size_t n = 0;
    for (const auto& o : objects_) n += o->IsAlive() ? 1 : 0;
    return n;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> obj) {
    // A scene's objects stand in the order it adopted them, the persistent scene's after the
    // active one's: one count for every scene keeps that order in a single number.
    static uint64_t adopted = 0;
    constexpr uint64_t kPersistent = uint64_t{1} << 62;
    obj->sceneOrder_ = ++adopted | (persistent_ ? kPersistent : 0);
    obj->scene_ = this;
    objects_.push_back(std::move(obj));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == obj; });
    if (it == objects_.end()) return nullptr;
    // Moved out first, so the erase removes an empty pointer and deletes nothing.
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::FreeDestroyed() {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
}

} // namespace eng

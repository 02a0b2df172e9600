#include "engine/render/Render.h"

#include <mutex>

namespace eng {

int Material::PropertyId(std::string_view property) {
    static std::mutex mutex;
    static std::vector<std::string> names;
    std::lock_guard lock(mutex);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == property) return static_cast<int>(i);
    // Ids are positions in this list, so names are only appended: removing or reordering one would
    // change what ids already handed out mean.
    names.emplace_back(property);
    return static_cast<int>(names.size() - 1);
}

void Material::SetVector(int id, Vec4 v) {
    for (auto& [key, value] : vectors_)
        if (key == id) {
            value = v;
            return;
        }
    vectors_.emplace_back(id, v);
}

Vec4 Material::GetVector(int id) const {
    for (const auto& [key, value] : vectors_)
        if (key == id) return value;
    return Vec4(0);
}

bool Material::HasVector(int id) const {
    for (const auto& [key, value] : vectors_)
        if (key == id) return true;
    return false;
}

// Never freed: objects still alive when the process ends leave it as they go.
eng::Roster& MeshRenderer::List() {
    static auto* roster = new eng::Roster;
    return *roster;
}

Camera* Camera::main() {
    // The tagged object the tag lookup remembers is nearly always the camera: no scene walk per frame.
    if (GameObject* tagged = GameObject::FindWithTag("MainCamera"))
        if (Camera* c = tagged->GetComponent<Camera>()) return c;
    Camera* found = nullptr;
    // Reached when the tag lookup gives no object or one without a Camera; the walk keeps the
    // first Camera found.
    SceneManager::ForEachObject([&](GameObject& g) {
        if (!found && g.activeInHierarchy() && g.tag == "MainCamera") found = g.GetComponent<Camera>();
    });
    return found;
}

} // namespace eng

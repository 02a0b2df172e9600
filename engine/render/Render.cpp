#include "engine/render/Render.h"

namespace eng {

Camera* Camera::main() {
    Camera* found = nullptr;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (!found && g.activeInHierarchy() && g.tag == "MainCamera") found = g.GetComponent<Camera>();
    });
    return found;
}

} // namespace eng

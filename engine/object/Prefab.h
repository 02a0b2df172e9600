// Prefab: a template object, a name, an active flag and a build function that fills in the
// hierarchy. Instantiate builds a fresh copy; Awake of the copy runs once the build is complete.
#pragma once
#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace eng {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    bool active = true;
    std::function<void(GameObject& root)> build;
};

/// Builds a copy of `prefab` at a world pose, optionally under `parent`.
GameObject& Instantiate(const Prefab& prefab, const Vec3& position = Vec3(0.0f),
                        const Quat& rotation = Quat(1, 0, 0, 0), Transform* parent = nullptr);

} // namespace eng

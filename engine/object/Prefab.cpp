/*
 * Runs the build function first and sets the root's world pose after it, so the given pose wins
 * and is in place before the outermost EndBuild.
 */
#include "engine/object/Prefab.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace eng {

GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    World::BeginBuild();
    GameObject& root = GameObject::Create(prefab.name, parent);
    root.SetActive(prefab.active);
    if (prefab.build) prefab.build(root);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    World::EndBuild();
    return root;
}

} // namespace eng

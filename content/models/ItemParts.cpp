#include "content/models/ItemParts.h"

#include "content/models/ModelKit.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/DestroyObstacle.h"

namespace model {

eng::GameObject& PooledItem(eng::GameObject& root, const std::string& tag, int layer, eng::Vec3 size, eng::Vec3 center,
                            float shadow) {
    root.tag = tag;
    root.layer = layer;
    auto& box = root.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = center;
    if (shadow > 0.0f) Shadow(root, shadow);
    // At the front the camera would reclaim an item while all but its first step is still in view.
    Node(root, "Clean Up", {0.0f, 0.0f, center.z + size.z * 0.5f}).AddComponent<DestroyObstacle>();
    return Node(root, "Model");
}

void FarEnd(eng::GameObject& root, float z) {
    eng::Transform* cleanUp = root.transform().Find("Clean Up");
    if (!cleanUp) return;
    eng::Vec3 p = cleanUp->localPosition();
    p.z = z;
    cleanUp->SetLocalPosition(p);
}

void SideColliders(eng::GameObject& root, float halfWidth, float height, float depth) {
    constexpr float kWidth = 1.5f;
    // Set back from the front face so that a head-on run meets the item's own volume first.
    const float setBack = 0.6f;
    for (float s : {-1.0f, 1.0f}) {
        eng::GameObject& side = Node(root, s < 0 ? "Side Collider L" : "Side Collider R",
                                     {s * (halfWidth + kWidth * 0.5f), 0.0f, setBack * 0.5f});
        side.tag = "Side Collider";
        side.layer = root.layer;
        auto& box = side.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = {kWidth, height, depth - setBack};
        box.center = {0.0f, height * 0.5f, 0.0f};
    }
}

} // namespace model

#include "engine/physics/BoxCollider.h"

#include <array>

namespace eng {

// Every collider's box is worked out at every physics step, so the chain of parents is walked once
// here instead of once each for position, rotation and scale. The products are taken in the same
// order as Transform's own, so the box comes out bit for bit the same.
Bounds BoxCollider::bounds() const {
    std::array<const Transform*, 32> chain{};
    size_t depth = 0;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (depth == chain.size()) {
            // Deeper than any model: the plain way.
            const Transform& own = transform();
            const Vec3 half = glm::abs(own.lossyScale() * size) * 0.5f;
            return Bounds::FromCenterExtents(own.TransformPoint(center), RotatedExtents(own.rotation(), half));
        }
        chain[depth++] = t;
    }
    Vec3 point = center;
    for (size_t i = 0; i < depth; ++i) {
        const Transform& t = *chain[i];
        point = t.localRotation * (t.localScale * point) + t.localPosition;
    }
    Quat rotation = chain[depth - 1]->localRotation;
    Vec3 scale = chain[depth - 1]->localScale;
    for (size_t i = depth - 1; i-- > 0;) {
        rotation = rotation * chain[i]->localRotation;
        scale = scale * chain[i]->localScale;
    }
    const Vec3 half = glm::abs(scale * size) * 0.5f;
    return Bounds::FromCenterExtents(point, RotatedExtents(rotation, half));
}

} // namespace eng

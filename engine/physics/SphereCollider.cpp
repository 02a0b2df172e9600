/*
 * Computes the sphere's world box afresh from the transform and radius on each call.
 */
#include "engine/physics/SphereCollider.h"

namespace eng {

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    // A radius of 0.5 under scale (1, -3, 2) gives 1.5.
    const float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return Bounds::FromCenterExtents(t.TransformPoint(center), Vec3(r));
}

std::span<const std::byte> SphereCollider::ShapeMemory() const { return std::as_bytes(std::span(&radius, 1)); }

} // namespace eng

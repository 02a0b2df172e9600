#include "engine/physics/CapsuleCollider.h"

namespace eng {

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    const int axis = static_cast<int>(direction);
    // The radius follows the larger of the two cross axes so the capsule still encloses the object.
    const float r = std::fabs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float halfSegment = std::max(0.0f, std::fabs(height) * 0.5f * s[axis] - r);
    Vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    const Vec3 along = glm::abs(t.rotation() * localAxis) * halfSegment;
    return Bounds::FromCenterExtents(t.TransformPoint(center), along + Vec3(r));
}

std::span<const std::byte> CapsuleCollider::ShapeMemory() const {
    // radius, height and direction lie side by side.
    static_assert(sizeof(float) == sizeof(CapsuleDirection));
    const auto* from = reinterpret_cast<const std::byte*>(&radius);
    const auto* to = reinterpret_cast<const std::byte*>(&direction) + sizeof direction;
    return {from, static_cast<size_t>(to - from)};
}

} // namespace eng

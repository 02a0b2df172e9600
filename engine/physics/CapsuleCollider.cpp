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

bool CapsuleCollider::ShapeNumbers(std::array<float, kShapeNumbers>& out) const {
    out[0] = radius;
    out[1] = height;
    out[2] = static_cast<float>(direction);
    return true;
}

} // namespace eng

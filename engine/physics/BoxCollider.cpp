#include "engine/physics/BoxCollider.h"

namespace eng {

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    const Vec3 half = glm::abs(t.lossyScale() * size) * 0.5f;
    return Bounds::FromCenterExtents(t.TransformPoint(center), RotatedExtents(t.rotation(), half));
}

} // namespace eng

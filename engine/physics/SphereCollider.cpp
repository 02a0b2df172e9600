#include "engine/physics/SphereCollider.h"

namespace eng {

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    const float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return Bounds::FromCenterExtents(t.TransformPoint(center), Vec3(r));
}

bool SphereCollider::ShapeNumbers(std::array<float, kShapeNumbers>& out) const {
    out[0] = radius;
    return true;
}

} // namespace eng

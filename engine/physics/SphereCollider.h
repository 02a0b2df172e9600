// SphereCollider: a ball of `radius` around `center`; the largest axis of the object's scale
// scales the radius, so a squashed object keeps a round collider that encloses it.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider final : public Collider {
public:
    /// Radius in local space (before the object's scale).
    float radius = 0.5f;

    /// The world AABB of the ball.
    Bounds bounds() const override;

protected:
    std::span<const std::byte> ShapeMemory() const override;
};

} // namespace eng

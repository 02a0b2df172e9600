// BoxCollider: a box of `size` around `center`, turned and scaled with its object.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
public:
    /// Full edge lengths in local space (before the object's scale).
    Vec3 size{1.0f};

    /// The world AABB of the turned, scaled box.
    Bounds bounds() const override;

protected:
    std::span<const std::byte> ShapeMemory() const override;
};

} // namespace eng

// CapsuleCollider: a capsule of `radius` and total `height` (end caps included) around `center`,
// its long axis along one of the object's local axes, turned and scaled with the object.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// The local axis a capsule's length runs along.
enum class CapsuleDirection { X, Y, Z };

class CapsuleCollider final : public Collider {
public:
    /// Radius in local units (scaled by the larger of the two cross axes' scale).
    float radius = 0.5f;
    /// End to end, caps included; a height below twice the radius gives a ball.
    float height = 2.0f;
    /// The local axis the length runs along.
    CapsuleDirection direction = CapsuleDirection::Y;

    /// The world AABB of the turned, scaled capsule.
    Bounds bounds() const override;

protected:
    std::span<const std::byte> ShapeMemory() const override;
};

} // namespace eng

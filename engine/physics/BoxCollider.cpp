#include "engine/physics/BoxCollider.h"

namespace eng {

Bounds BoxCollider::bounds() const {
    // Every physics step asks this of every collider, so the point, the turn and the scale are
    // gathered in one walk up the parents rather than one walk each; an unturned box (most of the
    // track) also skips the rotated extents.
    Vec3 point = center;
    Quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 scale(1.0f);
    bool turned = false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const bool identity = t->localRotation() == Quat(1.0f, 0.0f, 0.0f, 0.0f);
        point = (identity ? t->localScale() * point : t->localRotation() * (t->localScale() * point)) + t->localPosition();
        if (!identity) {
            turn = turned ? t->localRotation() * turn : t->localRotation();
            turned = true;
        }
        scale = t->localScale() * scale;
    }
    const Vec3 half = glm::abs(scale * size) * 0.5f;
    return Bounds::FromCenterExtents(point, turned ? RotatedExtents(turn, half) : half);
}

std::span<const std::byte> BoxCollider::ShapeMemory() const { return std::as_bytes(std::span(&size, 1)); }

} // namespace eng

#include "engine/physics/CharacterController.h"

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"

namespace eng {
namespace {

constexpr int kY = 1;

// Slack per axis for float noise in contact tests. It grows with the distance from the origin, where
// a float step is coarser; a world that keeps its coordinates small stays near the fixed part.
Vec3 Tolerance(const Bounds& b) { return Vec3(1e-4f) + 4e-7f * glm::max(glm::abs(b.min), glm::abs(b.max)); }

// Overlap with some depth on every axis but `axis`: boxes that only touch there do not block
// (a runner resting on the ground slides along it freely).
bool Across(const Bounds& box, const Bounds& o, int axis, const Vec3& tol) {
    for (int k = 0; k < 3; ++k)
        if (k != axis && !(o.min[k] < box.max[k] - tol[k] && o.max[k] > box.min[k] + tol[k])) return false;
    return true;
}

// How far `box` may go along `axis` (signed, at most `d`) before meeting a solid it is not already
// inside; `blocked` tells whether one stopped it at or short of the full distance.
float Sweep(const Bounds& box, int axis, float d, const std::vector<Bounds>& solids, const Vec3& tol, bool& blocked) {
    blocked = false;
    if (d == 0.0f) return 0.0f;
    float allowed = d;
    for (const Bounds& o : solids) {
        if (!Across(box, o, axis, tol)) continue;
        if (d > 0.0f) {
            if (o.min[axis] < box.max[axis] - tol[axis]) continue; // already inside it: free to leave
            const float gap = std::max(0.0f, o.min[axis] - box.max[axis]);
            if (gap <= allowed) {
                allowed = gap;
                blocked = true;
            }
        } else {
            if (o.max[axis] > box.min[axis] + tol[axis]) continue;
            const float gap = std::min(0.0f, o.max[axis] - box.min[axis]);
            if (gap >= allowed) {
                allowed = gap;
                blocked = true;
            }
        }
    }
    return allowed;
}

// A solid top under the feet, no deeper than `skin` below them.
bool Resting(const Bounds& box, const std::vector<Bounds>& solids, float skin, const Vec3& tol) {
    for (const Bounds& o : solids)
        if (Across(box, o, kY, tol) && o.max.y <= box.min.y + tol.y && o.max.y >= box.min.y - skin - tol.y) return true;
    return false;
}

struct Stepped {
    Vec3 offset; // rise + sideways + settle
    bool blocked;
};

// A grounded sideways move that hit something: try it again lifted by up to `stepOffset`, then
// settle back down. Taken only when it gets farther than the plain move did.
std::optional<Stepped> StepUp(const Bounds& box, int axis, float d, float plain, float stepOffset,
                              const std::vector<Bounds>& solids, const Vec3& tol) {
    bool hit = false;
    const float rise = Sweep(box, kY, stepOffset, solids, tol, hit);
    if (rise <= tol.y) return std::nullopt;
    const Bounds lifted = box.Translated({0.0f, rise, 0.0f});
    bool sideHit = false;
    const float side = Sweep(lifted, axis, d, solids, tol, sideHit);
    if (std::fabs(side) <= std::fabs(plain) + tol[axis]) return std::nullopt;
    Vec3 along(0.0f);
    along[axis] = side;
    const float settle = Sweep(lifted.Translated(along), kY, -rise, solids, tol, hit);
    return Stepped{along + Vec3(0.0f, rise + settle, 0.0f), sideHit};
}

} // namespace

Bounds CharacterController::bounds() const {
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    const float r = std::fabs(radius) * std::max(s.x, s.z);
    const float halfHeight = std::max(std::fabs(height) * s.y * 0.5f, r);
    return Bounds::FromCenterExtents(t.TransformPoint(center), Vec3(r, halfHeight, r));
}

void CharacterController::Teleport(const Vec3& worldPosition) {
    transform().SetPosition(worldPosition);
    stepPosition_ = transform().position();
}

CollisionFlags CharacterController::Move(const Vec3& delta) {
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
        Log::Errorf("CharacterController.Move on {}: the move ({}, {}, {}) is not finite; ignored", gameObject().name,
                    delta.x, delta.y, delta.z);
        return CollisionFlags::None;
    }
    Bounds box = bounds();
    const Bounds path = box.Union(box.Translated(delta));
    const Vec3 tol = Tolerance(path);
    const float reach = std::max(stepOffset, 0.0f) + std::max(skinWidth, 0.0f);
    static std::vector<Bounds> solids; // Move never re-enters; reusing it saves an allocation per call
    Physics::SolidsNear(*this, path.Expanded(Vec3(reach) + 2.0f * tol), solids);

    CollisionFlags flags = CollisionFlags::None;
    Vec3 moved(0.0f);
    bool hit = false;
    moved.y = Sweep(box, kY, delta.y, solids, tol, hit);
    box = box.Translated({0.0f, moved.y, 0.0f});
    const bool landed = hit && delta.y < 0.0f;
    if (hit && delta.y > 0.0f) flags = flags | CollisionFlags::Above;
    const bool footing = landed || (delta.y <= 0.0f && Resting(box, solids, skinWidth, tol));

    for (const int axis : {0, 2}) {
        const float d = delta[axis];
        if (d == 0.0f) continue;
        Vec3 step(0.0f);
        step[axis] = Sweep(box, axis, d, solids, tol, hit);
        if (hit && footing && stepOffset > 0.0f)
            if (const auto up = StepUp(box, axis, d, step[axis], stepOffset, solids, tol)) {
                step = up->offset;
                hit = up->blocked;
            }
        if (hit) flags = flags | CollisionFlags::Sides;
        box = box.Translated(step);
        moved += step;
    }

    isGrounded = landed || (delta.y <= 0.0f && Resting(box, solids, skinWidth, tol));
    if (isGrounded) flags = flags | CollisionFlags::Below;
    collisionFlags = flags;
    Transform& t = transform();
    t.SetPosition(t.position() + moved);
    return flags;
}

} // namespace eng

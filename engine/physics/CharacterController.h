// CharacterController: an upright capsule moved by code, not by forces. Move() slides it against
// solid colliders; at every physics step it is also a body for trigger overlaps, swept from where
// it stood at the previous step so that a fast runner cannot pass through a small trigger.
//
// Collision is resolved on the capsule's box, one axis at a time: y first (so gravity settles the
// runner onto the ground before it moves on), then x, then z. Solids the box already overlaps are
// not obstacles, so a controller that grew into a ceiling or was placed inside a box can move out.
#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"

namespace eng {

/// Which sides of the controller the last Move() touched something solid on.
/// Below is also set when the move ends resting on a solid top within skinWidth.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
/// Both sets of sides.
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
/// The sides in both sets.
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
/// True when `flags` holds every bit of `f`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags f) { return (flags & f) == f && f != CollisionFlags::None; }

class CharacterController final : public Collider {
public:
    // The capsule stays upright whatever the object's rotation; its size and `center` may change at
    // any time (the revive makes the runner tall for a moment).
    /// Capsule radius in local units (scaled by the larger of the object's x and z scale).
    float radius = 0.5f;
    /// Full height, caps included, in local units (scaled by the object's y scale).
    float height = 2.0f;
    /// Highest ledge (above the feet) that a grounded sideways move climbs onto; 0 climbs nothing.
    float stepOffset = 0.0f;
    /// A solid top at most this far under the feet still counts as standing on it.
    float skinWidth = 0.02f;

    /// Whether the last Move() ended on the ground (blocked going down, or resting on a solid top).
    bool isGrounded = false;
    /// Sides touched by the last Move().
    CollisionFlags collisionFlags = CollisionFlags::None;

    /// Moves by `delta` (world units), stopping at solids; updates the transform, isGrounded and
    /// collisionFlags. Call from any hook; does nothing while the controller is switched off.
    CollisionFlags Move(const Vec3& delta);

    /// Puts the controller at `worldPosition` as a placement, not a move (a revive step, a respawn):
    /// the next physics step tests it only where it stands, so no trigger between the old and the
    /// new place fires, however short the jump. Call it where the controller has not moved since
    /// the previous step (a frozen run), as that movement is not swept either. Every other change
    /// of place, by Move or by setting the transform, is swept at the next step however long it is.
    void Teleport(const Vec3& worldPosition);

    /// The world AABB of the upright capsule.
    Bounds bounds() const override;

    /// Engine-internal: the controller was carried by `offset` without moving through the space
    /// between (a placement, a shift of the world's origin); its next sweep starts that much
    /// farther along.
    void Carried(const Vec3& offset) { stepPosition_ += offset; }
    /// Engine-internal: where the previous physics step saw it, the start of its next sweep.
    Vec3 stepPosition_{0.0f};
};

} // namespace eng

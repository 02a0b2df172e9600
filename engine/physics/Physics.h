// Physics: the registry of enabled colliders, the trigger pass run at every fixed step, layer
// filtering and ray queries. There are no forces: objects are moved by code (character
// controllers, transforms); the step only finds which trigger overlaps began and reports them.
//
// At each Step every body (an enabled CharacterController, or an enabled collider on an object
// carrying an enabled KinematicBody) is tested against the colliders near it. A pair raises events
// only when at least one side is a trigger, the objects are not the same object or one the
// other's ancestor, and their layers are not set to ignore each other. OnTriggerEnter goes, on the
// step the overlap begins, to every active component of both objects, each receiving the other
// collider. Events are delivered in a fixed order: bodies by registration, then the other collider
// by its lowest z, then by registration. A pair that a hook ended earlier in the same delivery (a
// coin collected by another body, switched off or destroyed) is not reported, and no hook is ever
// handed a destroyed collider.
//
// A controller is swept from where the previous step saw it to where it is now, however far that
// is, so neither speed nor a long frame can carry it through a small trigger. Only a placement
// (CharacterController::Teleport, switching it back on, a shift of the world's origin) restarts
// the sweep where the controller stands. Other bodies are tested where they stand.
#pragma once
#include <functional>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Object.h"
#include "engine/physics/Bounds.h"

namespace eng {

class Collider;
class CharacterController;
class KinematicBody;

/// What a ray met first.
struct RaycastHit {
    /// Where the ray entered the collider's box.
    Vec3 point{0.0f};
    /// Outward normal of the face of the collider's box the ray entered through.
    Vec3 normal{0.0f};
    /// From the origin to `point`, in world units.
    float distance = 0.0f;
    /// The collider hit.
    Ref<Collider> collider;
};

class Physics {
public:
    /// Number of layers; layers outside 0..kLayerCount-1 never ignore anything.
    static constexpr int kLayerCount = 32;

    /// The trigger pass; the frame loop calls it after FixedUpdate at every fixed step. The pass is
    /// positional, so `dt` only documents the step it belongs to.
    static void Step(float dt);
    /// Forgets every collider, body, current overlap and layer setting (tests, process restart).
    static void Reset();

    /// Makes layers `a` and `b` (either order) pass through each other: no triggers, no blocking.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Whether layers `a` and `b` pass through each other (false for layers out of range).
    static bool GetIgnoreLayerCollision(int a, int b);

    /// The nearest collider box along the ray within maxDist; `dir` need not be unit length.
    /// A ray that starts inside a box does not hit it. `hit` may be null.
    static bool Raycast(Vec3 origin, Vec3 dir, float maxDist, RaycastHit* hit, bool hitTriggers = false);

    // Engine-internal, called by the components themselves.
    /// A collider became active and enabled.
    static void Register(Collider& c);
    /// A collider was switched off or destroyed; its overlaps end now.
    static void Unregister(Collider& c);
    /// A KinematicBody became active and enabled.
    static void RegisterBody(KinematicBody& b);
    /// A KinematicBody was switched off or destroyed.
    static void UnregisterBody(KinematicBody& b);
    /// Boxes of the solids `mover` may bump into within `region`, written to `out` (cleared first).
    static void SolidsNear(const CharacterController& mover, const Bounds& region, std::vector<Bounds>& out);
    /// Number of colliders taking part (tests, diagnostics).
    static size_t ColliderCount();
    /// The world moved by `offset` under every body (an origin shift): each registered character
    /// controller's last-step position moves with it, so the shift is not swept as a move.
    static void CarryControllers(const Vec3& offset);
    /// Calls `fn` with every collider the physics step would consider now (enabled, on an active
    /// object), in registration order; `fn` returns false to stop.
    static void ForEachEnabledCollider(const std::function<bool(Collider&)>& fn);
};

} // namespace eng

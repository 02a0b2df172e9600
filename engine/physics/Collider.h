// Collider: the base of every physics shape. An enabled collider on an active object takes part in
// the physics step: solid ones stop character controllers and rays, triggers raise OnTriggerEnter
// when a body (a character controller, or an object carrying a KinematicBody) starts to touch them.
//
// Shapes are read afresh from the transform whenever they are needed, so moving, turning, scaling
// or resizing a collider at any time is seen by the next query or step.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/Bounds.h"

namespace eng {

class Collider : public Behaviour {
public:
    /// A trigger reports overlaps and blocks nothing. Read at every step.
    bool isTrigger = false;
    /// Shape centre in the object's local space.
    Vec3 center{0.0f};

    /// World-space box around the shape (position, rotation and lossy scale applied). Valid any time.
    virtual Bounds bounds() const = 0;

    // Registration follows the component's switch; final so that a derived shape cannot skip it.
    /// Joins the physics world (the next step and query see it).
    void OnEnable() final;
    /// Leaves the physics world; its current trigger overlaps end, so switching back on re-enters.
    void OnDisable() final;
    /// Leaves the physics world (already done by OnDisable unless it never was in it).
    void OnDestroy() final;

    /// Engine-internal: the same box as bounds(), kept from the last call while nothing it is
    /// made of changed (the world pose of the collider's transform, which any write to it or to a
    /// transform up its chain changes, `center` and the shape's own numbers). The physics step asks
    /// this of every collider, and most of them (scenery, items waiting in a pool) stand still
    /// from one step to the next.
    Bounds cachedBounds() const;

    /// Most bytes ShapeMemory() may span.
    static constexpr size_t kShapeBytes = 16;
    /// Engine-internal: what cachedBounds() last kept, and what it was made of.
    struct KeptBox {
        Bounds box;
        std::array<std::byte, kShapeBytes> shape;
        Vec3 center;
        uint32_t poseStamp = 0; // the transform's, when `box` was worked out
        bool kept = false;      // false: nothing is kept (the shape cannot say, or never asked)
    };
    const KeptBox& keptBox() const { return cache_; }

    /// The memory of the shape's own numbers besides `center` (fixed for the collider's life,
    /// at most kShapeBytes); empty if the shape cannot say, and its box is then worked out afresh
    /// at every call.
    virtual std::span<const std::byte> ShapeMemory() const { return {}; }

private:
    friend class Physics; // reads ShapeMemory() once, when the collider joins
    mutable KeptBox cache_;
};

} // namespace eng

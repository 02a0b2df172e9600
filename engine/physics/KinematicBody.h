// KinematicBody: marks an object whose colliders move on their own (a collector volume under the
// runner, a moving hazard). At every physics step each enabled collider of such an object is
// tested, where it stands, against the colliders around it for trigger overlaps. Without a body on
// either side two colliders are never tested against each other.
#pragma once
#include "engine/object/Behaviour.h"

namespace eng {

class KinematicBody final : public Behaviour {
public:
    /// From now on the object's colliders are tested at every step.
    void OnEnable() override;
    /// A switched-off body leaves its colliders static again.
    void OnDisable() override;
    /// As OnDisable.
    void OnDestroy() override;
};

} // namespace eng

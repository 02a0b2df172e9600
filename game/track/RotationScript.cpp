/*
 * Right-multiplies the local rotation, so the spin stays about the object's own axis.
 */
#include "game/track/RotationScript.h"

void RotationScript::FixedUpdate() {
    if (!rotate) return;
    eng::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * eng::QuatFromEuler({0.0f, 0.0f, speed}));
}

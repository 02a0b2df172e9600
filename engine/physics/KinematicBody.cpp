/*
 * Switching the component on or off adds or removes it in Physics' body list.
 */
#include "engine/physics/KinematicBody.h"

#include "engine/physics/Physics.h"

namespace eng {

void KinematicBody::OnEnable() { Physics::RegisterBody(*this); }
void KinematicBody::OnDisable() { Physics::UnregisterBody(*this); }
// Does nothing if OnDisable already removed the body.
void KinematicBody::OnDestroy() { Physics::UnregisterBody(*this); }

} // namespace eng

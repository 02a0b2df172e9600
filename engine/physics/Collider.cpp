#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"

namespace eng {

void Collider::OnEnable() { Physics::Register(*this); }
void Collider::OnDisable() { Physics::Unregister(*this); }
void Collider::OnDestroy() { Physics::Unregister(*this); }

} // namespace eng

/*
 * Reacts to a cave volume by destroying the parent object; without a parent it does nothing.
 */
#include "game/track/stairs.h"

#include "engine/physics/Collider.h"

void stairs::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("InCave")) return;
    if (eng::Transform* item = transform().parent()) eng::GameObject::Destroy(&item->gameObject());
}

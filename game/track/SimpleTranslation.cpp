/*
 * Steps the world position each frame; a direction of length 2 doubles the pace.
 */
#include "game/track/SimpleTranslation.h"

#include "engine/time/Time.h"

void SimpleTranslation::Update() {
    transform().SetPosition(transform().position() + direction * speed * eng::Time::deltaTime());
}

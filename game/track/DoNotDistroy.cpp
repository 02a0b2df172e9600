/*
 * Registers its object to outlive scene loads, in the start step rather than at creation.
 */
#include "game/track/DoNotDistroy.h"

void DoNotDistroy::Start() { eng::GameObject::DontDestroyOnLoad(gameObject()); }

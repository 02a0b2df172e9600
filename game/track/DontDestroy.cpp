/*
 * Does the same as DoNotDistroy: the start step registers the object to outlive scene loads.
 */
#include "game/track/DontDestroy.h"

void DontDestroy::Start() { eng::GameObject::DontDestroyOnLoad(gameObject()); }

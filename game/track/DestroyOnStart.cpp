/*
 * Asks the engine to destroy its own object in the creation step, ahead of the start step.
 */
#include "game/track/DestroyOnStart.h"

void DestroyOnStart::Awake() { eng::Destroy(&gameObject()); }

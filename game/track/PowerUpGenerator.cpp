#include "game/track/PowerUpGenerator.h"

void PowerUpGenerator::Awake() { instance = this; }

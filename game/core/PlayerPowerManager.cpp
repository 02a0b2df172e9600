#include "game/core/PlayerPowerManager.h"

#include "game/core/PlayerAnimationController.h"

void PlayerPowerManager::resetRunAnim() { PlayerAnimationController::instance->PlayRunAnimation(); }

#include "game/track/DestroyPowerUp.h"

#include "game/track/BehindCamera.h"
#include "game/track/PowerUpGenerator.h"

DestroyPowerUp::DestroyPowerUp() { Expose(kCheckForCameraPosition, &DestroyPowerUp::CheckForCameraPosition); }

void DestroyPowerUp::Start() { InvokeRepeating(kCheckForCameraPosition, 1.0f, 1.0f); }

void DestroyPowerUp::CheckForCameraPosition() {
    if (!track::IsBehindMainCamera(transform())) return;
    PowerUpGenerator::instance->isPowerOnScreen = false;
    if (eng::Transform* powerUp = transform().parent()) PowerUpGenerator::HandBack(powerUp->gameObject());
}

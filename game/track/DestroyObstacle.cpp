#include "game/track/DestroyObstacle.h"

#include "game/track/BehindCamera.h"

DestroyObstacle::DestroyObstacle() { Expose(kCheckForCameraPosition, &DestroyObstacle::CheckForCameraPosition); }

void DestroyObstacle::Start() { InvokeRepeating(kCheckForCameraPosition, 1.0f, 1.0f); }

void DestroyObstacle::CheckForCameraPosition() {
    if (!track::IsBehindMainCamera(transform())) return;
    if (eng::Transform* item = transform().parent()) item->gameObject().SetActive(false);
}

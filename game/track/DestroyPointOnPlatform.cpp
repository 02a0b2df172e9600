#include "game/track/DestroyPointOnPlatform.h"

#include <stdexcept>

#include "game/track/BehindCamera.h"
#include "game/track/PlatformManager.h"

DestroyPointOnPlatform::DestroyPointOnPlatform() {
    Expose(kCheckForCameraPosition, &DestroyPointOnPlatform::CheckForCameraPosition);
}

void DestroyPointOnPlatform::Start() { InvokeRepeating(kCheckForCameraPosition, 1.0f, 1.0f); }

// A failing recycle throws out of the timed call: the engine logs it with this class and method in
// the line, and the repeating call comes round again a second later.
void DestroyPointOnPlatform::CheckForCameraPosition() {
    if (!track::IsBehindMainCamera(transform())) return;
    eng::Transform* platform = transform().parent();
    if (!platform) throw std::runtime_error("recycle marker '" + gameObject().name + "' has no platform above it");
    PlatformManager::instance->RePosition(platform->gameObject());
}

#include "game/track/DestroyPointOnPlatform.h"

#include <exception>
#include <stdexcept>

#include "engine/base/Log.h"
#include "game/track/BehindCamera.h"
#include "game/track/PlatformManager.h"

DestroyPointOnPlatform::DestroyPointOnPlatform() {
    Expose("CheckForCameraPosition", &DestroyPointOnPlatform::CheckForCameraPosition);
}

void DestroyPointOnPlatform::Start() { InvokeRepeating("CheckForCameraPosition", 1.0f, 1.0f); }

void DestroyPointOnPlatform::CheckForCameraPosition() {
    try {
        if (!track::IsBehindMainCamera(transform())) return;
        eng::Transform* platform = transform().parent();
        if (!platform) throw std::runtime_error("recycle marker '" + gameObject().name + "' has no platform above it");
        PlatformManager::instance->RePosition(platform->gameObject());
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());
    }
}

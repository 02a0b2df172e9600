#include "game/track/BehindCamera.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "game/track/PlatformManager.h"

namespace track {

bool IsBehindMainCamera(const eng::Transform& t) {
    // Hundreds of markers ask once a second; the tag lookup answers from the object it found last.
    const eng::GameObject* cam = eng::GameObject::FindWithTag("MainCamera");
    if (!cam) {
        // Without a camera nothing is ever reclaimed and the runner leaves the ring behind: say so,
        // once a second for the whole track rather than once per marker.
        PlatformManager* ring = PlatformManager::instance.Get();
        if (!ring || ring->ShouldReportMissingCamera()) eng::Log::Error("main camera not found");
        return false;
    }
    return t.position().z < cam->transform().position().z;
}

} // namespace track

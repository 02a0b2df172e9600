#include "game/track/BehindCamera.h"

#include "engine/object/GameObject.h"

namespace track {

bool IsBehindMainCamera(const eng::Transform& t) {
    // Hundreds of markers ask once a second; the tag lookup answers from the object it found last.
    const eng::GameObject* cam = eng::GameObject::FindWithTag("MainCamera");
    if (!cam) return false;
    return t.position().z < cam->transform().position().z;
}

} // namespace track

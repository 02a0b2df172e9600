#include "game/track/BehindCamera.h"

#include "engine/object/GameObject.h"

namespace track {
namespace {
// Hundreds of markers ask once a second; a scene-wide tag search for each would grow with the
// square of the track's size, so the camera found last is kept while it is still the main camera.
eng::GameObject* MainCamera() {
    static eng::Ref<eng::GameObject> cached;
    eng::GameObject* cam = cached.Get();
    if (cam && cam->activeInHierarchy() && cam->CompareTag("MainCamera")) return cam;
    cam = eng::GameObject::FindWithTag("MainCamera");
    cached = cam;
    return cam;
}
} // namespace

bool IsBehindMainCamera(const eng::Transform& t) {
    const eng::GameObject* cam = MainCamera();
    if (!cam) return false;
    return t.position().z < cam->transform().position().z;
}

} // namespace track

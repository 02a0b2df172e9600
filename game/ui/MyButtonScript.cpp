#include "game/ui/MyButtonScript.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"

namespace {
// Far enough for anything the menu camera can see.
constexpr float kReach = 500.0f;
// The press reaches the object after a short beat, so the click is heard before what it does.
constexpr float kCallDelay = 0.2f;

// The ray of the main camera through a canvas point (origin bottom left).
bool PointerRay(eng::Vec2 p, eng::Vec3& origin, eng::Vec3& dir) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return false;
    const eng::Transform& t = cam->transform();
    const float aspect = eng::Canvas::kWidth / eng::Canvas::kHeight;
    const float tanHalf = std::tan(cam->fieldOfView * 0.5f * eng::kDeg2Rad);
    const float nx = p.x / eng::Canvas::kWidth * 2.0f - 1.0f, ny = p.y / eng::Canvas::kHeight * 2.0f - 1.0f;
    const eng::Quat r = t.rotation();
    const eng::Vec3 local = glm::normalize(eng::Vec3(nx * tanHalf * aspect, ny * tanHalf, 1.0f));
    origin = t.position();
    dir = glm::normalize(r * local);
    return true;
}
} // namespace

void MyButtonScript::Update() {
    if (!eng::Input::GetMouseButtonDown()) return;
    eng::Vec3 origin, dir;
    if (!PointerRay(eng::Input::mousePosition(), origin, dir)) return;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(origin, dir, kReach, &hit, true) || !hit.collider) return;
    if (&hit.collider->gameObject() != &gameObject()) return;
    OnMouseDown();
}

void MyButtonScript::OnMouseDown() {
    eng::Behaviour* target = scriptToCall.Get();
    if (!target) return;
    if (auto* s = soundOnClick.Get()) s->Play();
    target->Invoke(methodToInvoke, kCallDelay);
}

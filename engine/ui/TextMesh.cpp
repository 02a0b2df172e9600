#include "engine/ui/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/render/Render.h"

namespace eng {

void TextMesh::OnEnable() {
    std::erase_if(enabled_, [this](const Ref<TextMesh>& r) { return !r || r.Get() == this; });
    enabled_.emplace_back(this);
}

void TextMesh::OnDisable() {
    std::erase_if(enabled_, [this](const Ref<TextMesh>& r) { return !r || r.Get() == this; });
}

std::span<const Ref<TextMesh>> TextMesh::Enabled() {
    // A mesh freed without its switch-off (a reset of the whole engine) reads as gone here.
    std::erase_if(enabled_, [](const Ref<TextMesh>& r) { return !r; });
    return enabled_;
}

bool ProjectToCanvas(const Camera& camera, Vec3 world, CanvasProjection& out) {
    const Transform& ct = camera.gameObject().transform();
    // The camera's frame: the world is left-handed with the camera looking along its local +z.
    const Vec3 local = glm::inverse(ct.rotation()) * (world - ct.position());
    const float nearClip = std::max(camera.nearClip, 0.001f);
    if (!(local.z >= nearClip)) return false;
    const float tanY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // The view keeps the canvas's shape (letterboxed), so the canvas height spans the vertical field.
    const float halfH = Canvas::kHeight * 0.5f;
    const float ppu = halfH / (tanY * local.z);
    out.point = {Canvas::kWidth * 0.5f + local.x * ppu, halfH + local.y * ppu};
    out.pixelsPerWorldUnit = ppu;
    return true;
}

} // namespace eng

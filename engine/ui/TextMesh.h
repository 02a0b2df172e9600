// TextMesh: text that stands in the 3D world. The window's UI pass draws it at its object's world
// position, facing the camera (a billboard), over the 3D view and under every canvas; it shrinks
// with distance like the meshes around it. Headless it is data only.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

namespace eng {

class Camera;

class TextMesh : public Behaviour {
public:
    std::string text;
    /// Height of one line in world units.
    float characterSize = 1.0f;
    Vec4 color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;

    void OnEnable() override;
    void OnDisable() override;
    /// The enabled text meshes of every loaded scene, in the order they came on (valid until the
    /// next object is switched on or off); the UI pass reads this instead of walking the scene.
    static std::span<const Ref<TextMesh>> Enabled();

private:
    static inline std::vector<Ref<TextMesh>> enabled_;
};

/// Where a world point lands on the 720 x 1280 canvas seen through `camera`.
struct CanvasProjection {
    Vec2 point{0.0f}; ///< canvas pixels, origin bottom left
    float pixelsPerWorldUnit = 0.0f; ///< how big one world unit at that depth is on the canvas
};

/// Projects `world` through `camera` (its pose, field of view and near clip) onto the canvas; false
/// when the point lies behind the camera or nearer than its near clip, where nothing is drawn.
bool ProjectToCanvas(const Camera& camera, Vec3 world, CanvasProjection& out);

} // namespace eng

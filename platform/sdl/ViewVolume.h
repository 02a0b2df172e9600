// ViewVolume: the camera's view of one frame as the CPU sees it, for culling and for choosing
// sliced and coarse copies. It follows the vertex shader's bend (GlShaders.h), so nothing the bend
// brings on screen is left out.
#pragma once
#include <glm/glm.hpp>

#include "engine/base/Math.h"
#include "platform/sdl/GlShaders.h"

namespace platform {

/// True when a material's "_QOffset" bends anything.
inline bool Bends(const eng::Vec4& q) { return q.x != 0.0f || q.y != 0.0f || q.z != 0.0f; }

/// How much farther than the camera's fog a material keeps its look: the "_FogScale" property's x
/// (1 when the material has none or a value of 0 or less). The ground's far edge must melt into the
/// sky near the eye, while hills and clouds on the skyline would vanish with the same fog.
inline float FogScaleOf(const eng::Vec4& property) { return property.x > 0.0f ? property.x : 1.0f; }

/// Filled by GlRenderer at the start of each frame, before the scene is gathered.
struct ViewVolume {
    glm::mat4 view{1.0f};
    glm::vec3 forward{0, 0, 1}; // the camera's, in world space
    float tanX = 1, tanY = 1, secX = 1, secY = 1; // half-angle tangents and 1 / cos
    float nearClip = 0.3f, farClip = 1000.0f;
    float fogEnd = 0.0f; // > 0: anything wholly beyond is fog-coloured, so it is not drawn
    float pixelsAtDepthOne = 1.0f;

    /// Is the sphere (world centre, radius) on screen after the bend? Sets `depth` (view-space,
    /// positive ahead) for the level-of-detail choice. `fogScale` stretches the fog for materials
    /// that keep their look farther out (see FogScaleOf).
    bool Sees(const glm::vec3& worldCentre, float r, const eng::Vec4& bend, float& depth, float fogScale = 1.0f) const {
        glm::vec3 c = glm::vec3(view * glm::vec4(worldCentre, 1.0f));
        if (fogEnd > 0.0f && glm::length(c) - r > fogEnd * fogScale) return false; // fog uses the unbent distance
        if (Bends(bend)) {
            // The centre moves with the bend; the sphere's far side moves further (the bend grows
            // with depth), so the sphere grows by the difference.
            const auto f = [](float d) { return d > 0.0f ? d * d : 0.0f; };
            const float d = -c.z;
            c += glm::vec3(bend) * (shaders::kBendScale * f(d));
            r += glm::length(glm::vec3(bend)) * shaders::kBendScale * (f(d + r) - f(d));
        }
        depth = -c.z;
        if (depth + r < nearClip || depth - r > farClip) return false;
        if ((c.x - tanX * depth) / secX > r || (-c.x - tanX * depth) / secX > r) return false;
        if ((c.y - tanY * depth) / secY > r || (-c.y - tanY * depth) / secY > r) return false;
        return true;
    }
};

} // namespace platform

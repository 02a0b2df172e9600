// RenderSettings: what the 3D pass is told (light, level of detail), what it reports (RenderStats)
// and the camera of one frame (FrameView) as its passes draw with it.
#pragma once
#include <glm/glm.hpp>

#include "engine/base/Math.h"

namespace platform {

/// What the last frame cost.
struct RenderStats {
    int drawCalls = 0; ///< sky + one per batch + one for all blob shadows
    int instances = 0; ///< mesh instances drawn
    int batches = 0;   ///< (mesh copy, material) pairs drawn; a copy: as built, sliced, coarse or tiny
    int shadows = 0;   ///< blob-shadow discs drawn
    int culled = 0;    ///< mesh instances left out: off screen or wholly in the fog
    int triangles = 0; ///< mesh triangles submitted (software GL's cost grows with these)
    int merged = 0;    ///< of the instances, those drawn merged into one instance (DetailSettings::mergeVertices)
    bool reused = false; ///< RenderIfChanged found the frame the same as the last and drew nothing
};

/// Light and colour settings of the pass; read at every Render(), the defaults suit the meadow.
struct Lighting {
    eng::Vec3 lightDirection{0.35f, -0.8f, 0.5f}; ///< the way the light travels: down and forward
    eng::Vec3 lightColor{0.76f, 0.70f, 0.60f};    ///< with the sky ambient, an upward face shows its own colour
    eng::Vec3 skyAmbient{0.40f, 0.45f, 0.53f};
    eng::Vec3 groundAmbient{0.30f, 0.27f, 0.22f};
    eng::Vec3 rimColor{0.22f, 0.22f, 0.20f};
    eng::Vec3 shadowColor{0.04f, 0.07f, 0.03f};
    float skyHeight = 0.26f;   ///< sine of the elevation where the sky reaches the camera's clear colour
    float shadowY = 0.05f;     ///< height of the shadow discs above the ground plane
    float shadowFadeHeight = 30.0f; ///< a shadow's object this high above the ground casts none
};

/// Level-of-detail settings; read at every Render().
struct DetailSettings {
    /// Meshes of 40 triangles or more whose bounding sphere is smaller on screen than this radius
    /// (pixels) are drawn from a coarse copy, below a quarter of it from a tiny one; 0 draws
    /// everything as built.
    float coarsePixels = 20.0f;
    /// Shortest cell, in world units, of a sliced copy (a bend of 0.002 strays about 0.01 units from a
    /// straight 16-unit cell); far objects get longer cells, as long as the bend strays less than
    /// half a pixel from them.
    float bendSegment = 16.0f;
    /// A batch of two or more instances of a mesh with at most this many vertices is drawn as one
    /// instance of their vertices, moved into view space on the CPU: the browser's software WebGL
    /// (SwiftShader under ANGLE) runs every instance as a draw of its own, so a frame of 700
    /// instances cost it more than its triangles. llvmpipe draws instances for little, so the
    /// desktop keeps instancing (0).
    int mergeVertices = kMergeVerticesDefault;
#ifdef __EMSCRIPTEN__
    static constexpr int kMergeVerticesDefault = 1024;
#else
    static constexpr int kMergeVerticesDefault = 0;
#endif
};

/// The main camera of one frame, as the draw passes use it.
struct FrameView {
    glm::mat4 view{1.0f};       ///< world to GL view space (looking down -z)
    glm::mat4 projection{1.0f}; ///< a symmetric perspective
    eng::Vec2 fogRange{0.0f};   ///< fog start and end, world units from the eye
    eng::Vec3 fogColor{0.0f};   ///< also the sky's colour at the horizon
    eng::Vec3 skyTop{0.0f};     ///< the sky's colour overhead: the camera's clear colour
    glm::mat3 rayBasis{1.0f};   ///< turns a view-space ray of the sky pass into the world
    eng::Vec2 rayScale{1.0f};   ///< the half-angle tangents of the view, x and y
};

} // namespace platform

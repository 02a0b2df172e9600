// GlRenderer: the 3D pass of the window, of headless screenshots and of the render tests.
//
// Each Render() draws what the main camera (the first active camera tagged "MainCamera") sees into
// the framebuffer bound at the time: every visible MeshRenderer of an active object, batched by
// (mesh, material) and drawn instanced; then the sky gradient wherever no mesh was drawn; then the
// blob shadows; then materials whose colour alpha is below 1. Light: one warm directional light, a
// sky/ground ambient and a little rim light; distance fog from the camera; the curved world from
// each material's "_QOffset" (formula in GlShaders.h). Faces turned away from the camera are not
// drawn (the procedural meshes are wound one way, see Meshes.cpp; a mirrored instance is drawn with
// the opposite winding), except for materials marked two-sided.
//
// Software GL (llvmpipe) pays per triangle, so the CPU does some work first: instances off screen
// (after the bend) or wholly in the fog are skipped; detailed meshes only a few pixels big are drawn
// from a coarse copy (MeshSimplifier); a long mesh under a bent material (a 200-long platform) is
// drawn from a copy sliced along the view (MeshSlicer), so it curves instead of tilting. Software
// WebGL pays per instance instead: there a batch of a small mesh is drawn as one instance of all its
// instances' vertices, moved into view space on the CPU (DetailSettings::mergeVertices).
//
// Needs a current OpenGL 3.3 core or GL ES 3.0 context from Init() to destruction. Once the scene's batches have
// been seen, a frame allocates nothing on the heap. Batches and mesh copies nobody has drawn for a
// few seconds are released, so a long run holds only what it shows.
#pragma once
#include <memory>
#include <string>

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

class GlRenderer {
public:
    GlRenderer();
    /// Frees the GL objects; the context of Init() must still be current.
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders and makes the shared buffers in the current context. False and `error`
    /// (with the driver's log) on failure; Render() then draws nothing.
    bool Init(std::string& error);
    /// True between a successful Init() and Shutdown().
    bool ready() const;
    /// Draws the main camera's view into the bound framebuffer, viewport (0, 0, width, height).
    /// Without a main camera it clears to black. Leaves depth test, blending and scissor off, no
    /// program or vertex array bound, the viewport set.
    RenderStats Render(int width, int height);
    /// Same into the viewport (x, y, width, height), origin bottom left: the letterboxed game view
    /// of a window. Nothing outside it is touched.
    RenderStats Render(int x, int y, int width, int height);
    /// Render() into a framebuffer that still holds this renderer's last picture, drawn for the same
    /// `target` (any token naming that framebuffer): when everything the frame would draw (each
    /// instance's matrix, mesh and material values, the shadows, camera, light and size) is what
    /// the last frame drew, nothing is drawn and stats().reused is set; the gathering walk still
    /// runs. A frozen screen so costs its walk, not its pixels. Render() forgets the target.
    RenderStats RenderIfChanged(int width, int height, const void* target);
    /// The figures of the last Render().
    const RenderStats& stats() const { return stats_; }
    /// Frees the GL objects now (before the context goes); Init() may be called again afterwards.
    void Shutdown();

    /// The yardstick of the frame benchmark: bakes the mesh triangles the last Render() drew into one
    /// static buffer (view space, bent, every instance's triangles in turn), returning their number.
    int BakeLastFrame();
    /// Draws the baked triangles in one call with the mesh shader, the last frame's camera and the
    /// current light: what the mesh pass would cost if batching and state changes were free.
    void RenderBaked(int width, int height);

    /// Light and colours; change at any time, the next Render() uses them.
    Lighting lighting;
    /// Level of detail; change at any time, the next Render() uses it.
    DetailSettings detail;

private:
    RenderStats Draw(int x, int y, int width, int height, const void* target);
    struct State;
    std::unique_ptr<State> s_;
    RenderStats stats_;
};

} // namespace platform

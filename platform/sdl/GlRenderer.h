// GlRenderer: the 3D pass of the window, of headless screenshots and of the render tests.
//
// Each Render() draws what the main camera (the first active camera tagged "MainCamera") sees into
// the framebuffer bound at the time: every visible MeshRenderer of an active object, batched by
// (mesh, material) and drawn instanced; then the sky gradient wherever no mesh was drawn; then the
// blob shadows; then materials whose colour alpha is below 1, farthest first. Light: one warm directional light, a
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
//
// The work has two halves: SceneBatches gathers the frame from the scene, DrawPasses draws it; this
// class sets up the camera, decides whether the frame must be drawn at all and owns both.
#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "engine/render/Render.h"
#include "platform/sdl/RenderSettings.h"

namespace platform {

/// One batch the last frame drew, read back for a tool that draws the same frame another way (the
/// frame benchmark's one-draw yardstick).
struct DrawnBatch {
    const eng::Mesh* geometry = nullptr;    ///< the triangles of the copy drawn (as built, sliced or coarse)
    const eng::Material* material = nullptr;
    bool mirrored = false;                  ///< its instances reflect: their triangles face the other way
    std::span<const glm::mat4> modelViews;  ///< view * model of every instance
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

    /// The batches of the last Render() that had a main camera, in the order it gathered them (the
    /// scene's), and that frame's camera. Valid until the next Render() or Shutdown().
    size_t lastBatchCount() const;
    DrawnBatch lastBatch(size_t i) const;
    const FrameView& lastView() const;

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

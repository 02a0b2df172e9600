// ScenePass: the 3D pass of a game view at a render scale of its own. The scene is drawn into an
// offscreen target of the view's size times the scale, then stretched over the view with a
// bilinear filter (edges stay smooth lines, not stairs of doubled pixels); the UI is then drawn
// over it by the caller at the view's full size. At a scale of 1 the copy is pixel for pixel, so
// the picture is exactly the one drawn straight into the view.
//
// The target keeps its picture between frames, so a frame whose scene draws what the last one drew
// (a frozen run under the pause or save-me panel) copies it again instead of drawing it
// (GlRenderer::RenderIfChanged), and a frame whose UI covers the whole view with an opaque layer
// (a full-screen ad) draws no 3D at all.
//
// Needs the GL context current from the first Draw() to Release() or destruction.
#pragma once
#include <memory>

#include "engine/ui/Widgets.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RenderTarget.h"

namespace platform {

class ScenePass {
public:
    static constexpr float kMinScale = 0.5f, kMaxScale = 1.0f;

    /// The share of the view's width and height the 3D is drawn at, clamped to 0.5..1; the next
    /// Draw() uses it.
    void SetScale(float scale);
    float scale() const { return scale_; }

    /// Draws `scene`'s view into the framebuffer `destination` (0: the window's) over `viewport`
    /// (its pixels, origin bottom left), through the scaled target. `covered`: the UI about to be
    /// drawn hides the whole view, so the 3D is neither drawn nor copied. Leaves `destination`
    /// bound, the viewport set to `viewport`, scissor, depth test and blending off.
    RenderStats Draw(GlRenderer& scene, const eng::Rect& viewport, unsigned destination, bool covered = false);

    /// The offscreen target's size (0 before the first Draw()).
    int targetWidth() const { return target_ ? target_->width() : 0; }
    int targetHeight() const { return target_ ? target_->height() : 0; }
    /// The target itself (nullptr before the first Draw()), for tests that read it.
    const RenderTarget* target() const { return target_.get(); }

    /// Frees the target now, with the context current.
    void Release() { target_.reset(); }

private:
    float scale_ = 1.0f;
    std::unique_ptr<RenderTarget> target_;
};

} // namespace platform

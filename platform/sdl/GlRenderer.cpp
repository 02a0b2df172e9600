// GlRenderer: the frame around the two halves of the 3D pass: the camera's view and projection,
// the gathering (SceneBatches), the check whether the picture changed at all, the drawing
// (DrawPasses), and the read-back of what the last frame drew.
#include "platform/sdl/GlRenderer.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <malloc.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/DrawPasses.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/SceneBatches.h"
#include "platform/sdl/ViewVolume.h"

namespace platform {

struct GlRenderer::State {
    SceneBatches batches;
    DrawPasses passes;
    FrameView view; // the last frame's camera
    const void* lastTarget = nullptr; // the framebuffer the last picture was drawn into (see Sign)
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() { Shutdown(); }

bool GlRenderer::ready() const { return s_ != nullptr; }

bool GlRenderer::Init(std::string& error) {
    Shutdown();
    if (!SDL_GL_GetCurrentContext()) {
        error = "the 3D renderer needs a current OpenGL context";
        return false;
    }
    if (gl::Version() < (gl::IsDesktop() ? 33 : 30)) {
        error = fmt::format("the 3D renderer needs OpenGL 3.3 or GL ES 3.0, the context has {}.{}",
                            gl::Version() / 10, gl::Version() % 10);
        return false;
    }
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
#if defined(__GLIBC__) && defined(M_TRIM_THRESHOLD)
    // llvmpipe allocates and frees its vertex buffers at every draw. With glibc's default trim
    // threshold the freed top of the heap goes back to the kernel each time and the page faults
    // took a third of a frame; keeping up to 64 MB of freed heap instead ends that.
    if (software) mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    s_ = std::make_unique<State>();
    if (!s_->passes.Init(software, error)) {
        Shutdown();
        return false;
    }
    return true;
}

void GlRenderer::Shutdown() {
    if (!s_) return;
    s_->batches.Clear();
    s_->passes.Release();
    s_.reset();
}

RenderStats GlRenderer::Render(int width, int height) { return Draw(0, 0, width, height, nullptr); }

RenderStats GlRenderer::Render(int x, int y, int width, int height) { return Draw(x, y, width, height, nullptr); }

RenderStats GlRenderer::RenderIfChanged(int width, int height, const void* target) {
    return Draw(0, 0, width, height, target);
}

RenderStats GlRenderer::Draw(int x, int y, int width, int height, const void* target) {
    stats_ = {};
    if (!s_ || width <= 0 || height <= 0) return stats_;
    State& s = *s_;
    s.batches.NextFrame();
    const void* lastTarget = s.lastTarget;
    s.lastTarget = nullptr; // until this frame has drawn its picture
    glViewport(x, y, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Clears stay inside the view, so a letterboxed window keeps its bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        s.batches.Forget();
        return stats_;
    }
    glClear(GL_DEPTH_BUFFER_BIT); // the sky fills every colour pixel the meshes leave
    glDisable(GL_SCISSOR_TEST);

    // The engine's world is left-handed (x right, y up, z forward); GL's view space looks down -z,
    // so the camera's inverse pose is followed by a z flip.
    const eng::Transform& ct = camera->gameObject().transform();
    const eng::Vec3 eye = ct.position();
    const glm::mat3 camRot = glm::mat3_cast(ct.rotation());
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), eng::Vec3(1, 1, -1));
    const glm::mat4 view = flipZ * glm::mat4(glm::transpose(camRot)) * glm::translate(glm::mat4(1.0f), -eye);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    float fovY = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
    // A view taller than the canvas's shape (a tall phone's whole screen) sees as far to the sides
    // as the canvas does and more above and below, rather than losing the lanes' edges. The margin
    // keeps targets whose rounded sizes are the canvas's shape on the camera's own angle.
    if (constexpr float kCanvasAspect = eng::Canvas::kWidth / eng::Canvas::kHeight; aspect < kCanvasAspect * 0.99f)
        fovY = 2.0f * std::atan(std::tan(fovY * 0.5f) * kCanvasAspect / aspect);
    const float nearClip = std::max(camera->nearClip, 0.001f);
    FrameView& fv = s.view;
    fv.view = view;
    const float farClip = std::max(camera->farClip, nearClip * 2), tanY = std::tan(fovY * 0.5f);
    fv.projection = glm::perspective(fovY, aspect, nearClip, farClip);
    fv.fogRange = eng::Vec2(camera->fogStart, camera->fogEnd);
    fv.fogColor = eng::Vec3(camera->fogColor);
    fv.skyTop = eng::Vec3(camera->clearColor);
    fv.rayBasis = camRot * glm::mat3(flipZ);
    fv.rayScale = eng::Vec2(tanY * aspect, tanY);

    // Gather: batches by (mesh, material) in scene order, and the shadow discs.
    ViewVolume vv;
    vv.view = view;
    vv.forward = camRot * eng::Vec3(0, 0, 1);
    vv.tanY = tanY;
    vv.tanX = vv.tanY * aspect;
    vv.secX = std::sqrt(1.0f + vv.tanX * vv.tanX);
    vv.secY = std::sqrt(1.0f + vv.tanY * vv.tanY);
    vv.nearClip = nearClip;
    vv.farClip = farClip;
    vv.fogEnd = camera->fogEnd > camera->fogStart && camera->fogStart >= 0.0f ? camera->fogEnd : 0.0f;
    vv.pixelsAtDepthOne = static_cast<float>(height) * 0.5f / vv.tanY;
    s.batches.Begin(vv, detail, lighting.shadowFadeHeight);
    s.batches.Collect();
    stats_.culled = s.batches.culled();
    s.batches.PruneWhenDue();
    // Only a frame drawn into a kept target can be skipped next time, so only such a frame is
    // signed: after a frame without one, the next is drawn whatever it holds.
    if (target) s.batches.Sign(lighting, fv, *camera, width, height);
    if (target && target == lastTarget && s.batches.SameAsLast()) {
        s.lastTarget = target;
        stats_.reused = true;
        return stats_;
    }
    s.lastTarget = target;

    s.passes.Upload(s.batches, detail);
    s.passes.Draw(s.batches, fv, lighting, stats_);
    return stats_;
}

size_t GlRenderer::lastBatchCount() const { return s_ ? s_->batches.active().size() : 0; }

DrawnBatch GlRenderer::lastBatch(size_t i) const {
    const Batch& b = *s_->batches.active()[i];
    return {b.gpu->geometry.get(), b.material.get(), b.mirrored, b.models};
}

const FrameView& GlRenderer::lastView() const {
    static const FrameView kNone;
    return s_ ? s_->view : kNone;
}

} // namespace platform

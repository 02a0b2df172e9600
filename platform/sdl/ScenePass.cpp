#include "platform/sdl/ScenePass.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "platform/sdl/Gl.h"

namespace platform {

void ScenePass::SetScale(float scale) {
    scale_ = std::isfinite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : kMaxScale;
}

RenderStats ScenePass::Draw(GlRenderer& scene, const eng::Rect& viewport, unsigned destination, bool covered) {
    const auto x = static_cast<GLint>(std::lround(viewport.x)), y = static_cast<GLint>(std::lround(viewport.y));
    const auto w = static_cast<GLint>(std::lround(viewport.w)), h = static_cast<GLint>(std::lround(viewport.h));
    if (w <= 0 || h <= 0) return {};
    if (covered) {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        glViewport(x, y, w, h);
        RenderStats none;
        none.reused = true;
        return none;
    }
    const int tw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale_)));
    const int th = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale_)));
    if (!target_ || target_->width() != tw || target_->height() != th) {
        std::string error;
        target_ = RenderTarget::Create(tw, th, error);
        if (!target_) {
            // Drawn straight into the view at full size: no scale, but a picture.
            eng::Log::Errorf("The 3D view draws at full size: {}", error);
            glBindFramebuffer(GL_FRAMEBUFFER, destination);
            return scene.Render(x, y, w, h);
        }
    }
    target_->Bind();
    const RenderStats stats = scene.RenderIfChanged(tw, th, target_.get());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    const bool same = tw == w && th == h;
    glBlitFramebuffer(0, 0, tw, th, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(x, y, w, h);
    return stats;
}

} // namespace platform

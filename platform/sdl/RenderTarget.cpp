/*
 * Builds a framebuffer from two renderbuffers, colour and depth, and copies its colour back to
 * memory as top-down RGBA rows. Create checks the size and the driver's verdict before handing out
 * a target, so a returned one is complete. Drawing goes between Bind and Unbind; reading and
 * saving go through one ReadPixels overload, which binds the target and leaves it bound.
 */
#include "platform/sdl/RenderTarget.h"

#include <algorithm>
#include "platform/sdl/Gl.h"
#include <fmt/format.h>

#include "platform/sdl/PngWriter.h"

namespace platform {

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = fmt::format("render target size {}x{} is not positive", width, height);
        return nullptr;
    }
    // Starts at 0, so if the query writes nothing, the size is refused below instead of reaching
    // the driver.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
        error = fmt::format("render target size {}x{} exceeds the driver's limit of {}", width, height, maxSize);
        return nullptr;
    }
    // The target owns the GL names from here on, so each later return frees them through the
    // destructor.
    std::unique_ptr<RenderTarget> t(new RenderTarget(width, height));
    glGenFramebuffers(1, &t->framebuffer_);
    glGenRenderbuffers(1, &t->color_);
    glGenRenderbuffers(1, &t->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Framebuffer 0 is bound again on success and failure alike, not whichever one the caller had
    // bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = fmt::format("the driver rejects a {}x{} RGBA8 + depth24 framebuffer (status 0x{:x})", width, height,
                            status);
        return nullptr; // the destructor frees what was made
    }
    return t;
}

// Names still 0 were not generated and are skipped, so this also suits a target that Create gave
// up on.
RenderTarget::~RenderTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// The viewport is not restored by Unbind; whoever draws to the window next has to set its own.
void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<uint8_t> RenderTarget::ReadPixels() const {
    std::vector<uint8_t> out;
    ReadPixels(out);
    return out;
}

void RenderTarget::ReadPixels(std::vector<uint8_t>& out) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    out.resize(row * static_cast<size_t>(height_));
    Bind();
    // Rows are written without padding, matching the `row` stride used for the flip.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL's first row is the bottom one; pictures and tests read top-down.
    for (size_t top = 0, bottom = static_cast<size_t>(height_) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(out.begin() + static_cast<std::ptrdiff_t>(top * row),
                         out.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         out.begin() + static_cast<std::ptrdiff_t>(bottom * row));
}

// Leaves this target bound, as ReadPixels does.
bool RenderTarget::SavePng(const std::string& path, std::string& error) const {
    const std::vector<uint8_t> pixels = ReadPixels();
    return PngWriter::Write(path, width_, height_, pixels, error);
}

} // namespace platform

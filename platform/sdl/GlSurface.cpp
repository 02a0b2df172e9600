// Kept apart from the window code: the GLX header brings Xlib's macros (None, Bool, Status).
#include "platform/sdl/GlSurface.h"

#include <epoxy/egl.h>
#include <epoxy/glx.h>

namespace platform {

std::optional<eng::Vec2> CurrentGlSurfaceSize() {
    // GLX asks the X server, which knows the window's real size; a context of the other kind
    // simply reads as none here.
    if (glXGetCurrentContext()) {
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable drawable = glXGetCurrentDrawable();
        unsigned int w = 0, h = 0;
        if (!display || !drawable) return std::nullopt;
        glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
        glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
        if (w == 0 || h == 0) return std::nullopt;
        return eng::Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        const EGLDisplay display = eglGetCurrentDisplay();
        const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        EGLint w = 0, h = 0;
        if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_WIDTH, &w) ||
            !eglQuerySurface(display, surface, EGL_HEIGHT, &h) || w <= 0 || h <= 0)
            return std::nullopt;
        return eng::Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    return std::nullopt;
}

} // namespace platform

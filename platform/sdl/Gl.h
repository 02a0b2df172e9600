// Gl: the OpenGL API as the renderer uses it, the same code on every platform.
//
// On the desktop the functions come through libepoxy, which finds them in whichever GL the context
// speaks (3.3 core, or ES 3.0 for the phone-like render tests). In the browser the context is
// WebGL2, which is GL ES 3.0 less a few calls the renderer keeps away from (buffer mapping, client
// waits with a timeout); emscripten provides it under the ES 3 header.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {

/// True for desktop OpenGL, false for GL ES and WebGL2 (which take `#version 300 es` shaders).
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

/// The context's version as major * 10 + minor (33 for 3.3; WebGL2 counts as ES 3.0).
inline int Version() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

} // namespace platform::gl

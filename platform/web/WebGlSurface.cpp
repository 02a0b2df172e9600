// In a page the GL surface is the canvas's drawing buffer, whose size SDL sets from the canvas's
// size on the page and the screen's pixel ratio; the canvas itself is the one to ask.
#include "platform/sdl/GlSurface.h"

#include <emscripten/html5.h>

namespace platform {

std::optional<eng::Vec2> CurrentGlSurfaceSize() {
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (!context) return std::nullopt;
    int w = 0, h = 0;
    if (emscripten_webgl_get_drawing_buffer_size(context, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0)
        return std::nullopt;
    return eng::Vec2(static_cast<float>(w), static_cast<float>(h));
}

} // namespace platform

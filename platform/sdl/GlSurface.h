// GlSurface: the size of the surface the current OpenGL context draws into, asked of GLX or EGL.
//
// SDL reports the size it believes a window has. After a fullscreen switch that no window manager
// carried out, it believes the window covers the screen while the window, and the surface GL draws
// into, stayed as they were; GLX and EGL know the surface's real size.
#pragma once
#include <optional>

#include "engine/base/Math.h"

namespace platform {

/// Width and height in pixels of the current context's draw surface, or nullopt when no GLX or EGL
/// context is current (or the surface cannot be asked).
std::optional<eng::Vec2> CurrentGlSurfaceSize();

} // namespace platform

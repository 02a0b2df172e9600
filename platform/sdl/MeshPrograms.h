// MeshPrograms: the 3D pass's shader programs (GlShaders.h), linked, with their uniforms located
// once. The lit mesh program comes textured or plain (no texture fetch, for untextured materials);
// SetFrameUniforms gives it what holds for a whole frame: projection, light and fog colour.
// Needs the GL context current.
#pragma once
#include <string>

#include "platform/sdl/RenderSettings.h"

namespace platform {

struct MeshProgram {
    unsigned id = 0;
    int projection = -1, qOffset = -1, color = -1, texture = -1, lightDirection = -1, up = -1, lightColor = -1,
        skyAmbient = -1, groundAmbient = -1, rimColor = -1, fogColor = -1, fogRange = -1;
    /// False with `error` (the driver's log) when it does not link.
    bool Link(bool textured, std::string& error);
};

struct SkyProgram {
    unsigned id = 0;
    int rayBasis = -1, rayScale = -1, topColor = -1, horizonColor = -1, skyHeight = -1;
    bool Link(std::string& error);
};

struct ShadowProgram {
    unsigned id = 0;
    int view = -1, projection = -1, qOffset = -1, groundY = -1, shadowColor = -1, fogRange = -1;
    bool Link(std::string& error);
};

/// The uniforms of the bound mesh program `p` that hold for a whole frame (texture unit 0).
void SetFrameUniforms(const MeshProgram& p, const Lighting& lighting, const FrameView& view);
/// glUniform3f of a vector.
void SetVec3(int location, const eng::Vec3& v);

} // namespace platform

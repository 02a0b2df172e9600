#include "platform/sdl/MeshPrograms.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/Gl.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/ShaderProgram.h"

namespace platform {

bool MeshProgram::Link(bool textured, std::string& error) {
    using namespace shaders;
    const char* version = ShaderProgram::VersionLine();
    id = textured ? ShaderProgram::Link("mesh", {version, kBendFunction, kMeshVertex},
                                        {version, kTexturedDefine, kMeshFragment}, error)
                  : ShaderProgram::Link("plain mesh", {version, kBendFunction, kMeshVertex}, {version, kMeshFragment}, error);
    if (!id) return false;
    projection = glGetUniformLocation(id, "uProjection");
    qOffset = glGetUniformLocation(id, "uQOffset");
    color = glGetUniformLocation(id, "uColor");
    texture = glGetUniformLocation(id, "uTexture");
    lightDirection = glGetUniformLocation(id, "uLightDirection");
    up = glGetUniformLocation(id, "uUp");
    lightColor = glGetUniformLocation(id, "uLightColor");
    skyAmbient = glGetUniformLocation(id, "uSkyAmbient");
    groundAmbient = glGetUniformLocation(id, "uGroundAmbient");
    rimColor = glGetUniformLocation(id, "uRimColor");
    fogColor = glGetUniformLocation(id, "uFogColor");
    fogRange = glGetUniformLocation(id, "uFogRange");
    return true;
}

bool SkyProgram::Link(std::string& error) {
    using namespace shaders;
    const char* version = ShaderProgram::VersionLine();
    id = ShaderProgram::Link("sky", {version, kSkyVertex}, {version, kSkyFragment}, error);
    if (!id) return false;
    rayBasis = glGetUniformLocation(id, "uRayBasis");
    rayScale = glGetUniformLocation(id, "uRayScale");
    topColor = glGetUniformLocation(id, "uTopColor");
    horizonColor = glGetUniformLocation(id, "uHorizonColor");
    skyHeight = glGetUniformLocation(id, "uSkyHeight");
    return true;
}

bool ShadowProgram::Link(std::string& error) {
    using namespace shaders;
    const char* version = ShaderProgram::VersionLine();
    id = ShaderProgram::Link("shadow", {version, kBendFunction, kShadowVertex}, {version, kShadowFragment}, error);
    if (!id) return false;
    view = glGetUniformLocation(id, "uView");
    projection = glGetUniformLocation(id, "uProjection");
    qOffset = glGetUniformLocation(id, "uQOffset");
    groundY = glGetUniformLocation(id, "uGroundY");
    shadowColor = glGetUniformLocation(id, "uShadowColor");
    fogRange = glGetUniformLocation(id, "uFogRange");
    return true;
}

void SetVec3(int location, const eng::Vec3& v) { glUniform3f(location, v.x, v.y, v.z); }

void SetFrameUniforms(const MeshProgram& p, const Lighting& lighting, const FrameView& view) {
    const glm::mat4& projection = view.projection;
    glUniform4f(p.projection, projection[0][0], projection[1][1], projection[2][2], projection[3][2]);
    const glm::mat3 viewRot(view.view);
    const eng::Vec3 toLight = -glm::normalize(glm::length(lighting.lightDirection) > 0 ? lighting.lightDirection
                                                                                        : eng::Vec3(0, -1, 0));
    SetVec3(p.lightDirection, viewRot * toLight);
    SetVec3(p.up, viewRot * eng::Vec3(0, 1, 0));
    SetVec3(p.lightColor, lighting.lightColor);
    SetVec3(p.skyAmbient, lighting.skyAmbient);
    SetVec3(p.groundAmbient, lighting.groundAmbient);
    SetVec3(p.rimColor, lighting.rimColor);
    SetVec3(p.fogColor, view.fogColor);
    glUniform1i(p.texture, 0);
}

} // namespace platform

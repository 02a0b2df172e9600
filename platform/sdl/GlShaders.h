// GLSL sources of the 3D renderer. Each body is written without its #version line: GlRenderer puts
// kGlslCore in front on desktop GL and kGlslEs on GL ES (a phone). The bodies keep to what both
// dialects accept: explicit locations only on vertex inputs and fragment outputs, float maths with
// explicit precision, gl_VertexID for full-screen and quad passes; a render test draws with both.
#pragma once

namespace platform::shaders {

inline constexpr const char* kGlslCore = "#version 330 core\n";
inline constexpr const char* kGlslEs = "#version 300 es\n";

// The curved world. Every vertex moves in view space by _QOffset.xyz times a tenth of the square
// of its depth ahead of the camera, in world units: offset = _QOffset.xyz * d * d / 10, with
// d = max(-viewPos.z, 0). With _QOffset.y = -0.002 the world drops 0.02 units at 10 ahead, 2 at
// 100, 8 at 200 and 18 at 300: the lanes near the runner stay straight and the far track sinks
// gently over the horizon (from a camera 14 high the ground ends about 260 ahead). x bends
// sideways the same way. Nothing behind the camera bends; lighting and fog use the unbent position.
inline constexpr float kBendScale = 0.1f; // the 0.1 in BendWorld, for culling on the CPU
inline constexpr const char* kBendFunction = R"(
vec4 BendWorld(vec4 viewPos, vec4 qOffset) {
    float d = max(-viewPos.z, 0.0);
    viewPos.xyz += qOffset.xyz * (d * d * 0.1);
    return viewPos;
}
)";

// --- Lit meshes, instanced: one view * model matrix per instance ------------------------------
// Everything is in view space: the CPU multiplies view and model once per instance, so software GL
// runs one matrix product per vertex, not two, and the projection is applied by its four non-zero
// terms.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModelView; // locations 3..6, one per instance

uniform vec4 uProjection; // [0][0], [1][1], [2][2], [3][2] of a symmetric perspective matrix
uniform vec4 uQOffset;

out vec3 vNormal;  // view space, not normalised
out vec3 vViewPos; // view space, before the bend
out vec2 vUv;

void main() {
    vec4 viewPos = aModelView * vec4(aPosition, 1.0);
    vViewPos = viewPos.xyz;
    vec4 p = BendWorld(viewPos, uQOffset);
    gl_Position = vec4(p.x * uProjection.x, p.y * uProjection.y, p.z * uProjection.z + uProjection.w, -p.z);

    // The matrix is (rotation or reflection) * translation * rotation * scale, so the inverse
    // transpose of its 3x3 part is the part itself with each column divided by its squared length:
    // right for non-uniform scale without an inverse per vertex.
    mat3 m = mat3(aModelView);
    vec3 invScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-12),
                          1.0 / max(dot(m[1], m[1]), 1e-12),
                          1.0 / max(dot(m[2], m[2]), 1e-12));
    vNormal = m * (aNormal * invScale2);
    vUv = aUv;
}
)";

// Software GL runs this for every pixel of every mesh, and shading is most of its frame: what does
// not change the picture is left out. Materials without a texture are drawn by a variant compiled
// without TEXTURED (the white texture would only multiply by one), and the rim's cube is two
// products, not a pow().
inline constexpr const char* kTexturedDefine = "#define TEXTURED\n";
inline constexpr const char* kMeshFragment = R"(
precision highp float;

in vec3 vNormal;
in vec3 vViewPos;
in vec2 vUv;

uniform vec4 uColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec3 uLightDirection; // towards the light, view space, normalised
uniform vec3 uUp;             // world up in view space
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRimColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange; // start, end

layout(location = 0) out vec4 oColor;

void main() {
    vec3 n = normalize(vNormal);
    float distance = length(vViewPos);
#ifdef TEXTURED
    vec4 albedo = uColor * texture(uTexture, vUv);
#else
    vec4 albedo = uColor;
#endif

    // A slightly wrapped Lambert keeps the shaded side of a cartoon shape coloured instead of black.
    float diffuse = clamp((dot(n, uLightDirection) + 0.15) / 1.15, 0.0, 1.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, dot(n, uUp) * 0.5 + 0.5);
    float edge = 1.0 - clamp(-dot(n, vViewPos) / max(distance, 1e-6), 0.0, 1.0);
    float rim = edge * edge * edge;
    vec3 color = albedo.rgb * (ambient + uLightColor * diffuse) + uRimColor * rim;

    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(color, uFogColor, fog), albedo.a);
}
)";

// --- Sky: one full-screen triangle at the far plane, graded by the view ray's elevation ---------
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
precision highp float;

in vec2 vNdc;

uniform mat3 uRayBasis;  // view-space ray (x right, y up, z back) to world
uniform vec2 uRayScale;  // tan(fov / 2) * aspect, tan(fov / 2)
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform float uSkyHeight; // sine of the elevation where the top colour is reached

layout(location = 0) out vec4 oColor;

void main() {
    vec3 ray = normalize(uRayBasis * vec3(vNdc * uRayScale, -1.0));
    float t = clamp(ray.y / uSkyHeight, 0.0, 1.0);
    t = 1.0 - (1.0 - t) * (1.0 - t); // leaves the horizon quickly, settles into the top colour
    oColor = vec4(mix(uHorizonColor, uTopColor, t), 1.0);
}
)";

// --- Blob shadows: instanced ground quads with a radial falloff ---------------------------------
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec4 aDisc; // x, z, radius, opacity

uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uQOffset;
uniform float uGroundY;

out vec2 vCorner;
out float vOpacity;
out float vDistance;

void main() {
    // Triangle strip corners (-1,-1), (1,-1), (-1,1), (1,1).
    vec2 corner = vec2((gl_VertexID == 1 || gl_VertexID == 3) ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    vec4 world = vec4(aDisc.x + corner.x * aDisc.z, uGroundY, aDisc.y + corner.y * aDisc.z, 1.0);
    vec4 viewPos = uView * world;
    vDistance = length(viewPos.xyz);
    gl_Position = uProjection * BendWorld(viewPos, uQOffset);
    vCorner = corner;
    vOpacity = aDisc.w;
}
)";

inline constexpr const char* kShadowFragment = R"(
precision highp float;

in vec2 vCorner;
in float vOpacity;
in float vDistance;

uniform vec3 uShadowColor;
uniform vec2 uFogRange;

layout(location = 0) out vec4 oColor;

void main() {
    float r = length(vCorner);
    float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, r));
    a *= 1.0 - clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    if (a <= 0.0) discard;
    oColor = vec4(uShadowColor, a);
}
)";

} // namespace platform::shaders

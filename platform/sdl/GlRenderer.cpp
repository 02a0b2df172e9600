// GlRenderer: the 3D pass. Each frame it gathers what is switched on from the renderer and shadow
// rosters into batches by mesh and material, signs the frame (so an unchanged one can be shown
// again), and draws opaque batches nearest first, the sky, the shadows, then see-through batches.
//
// Index
//   Shader programs .......... the lit, sky and shadow programs and their uniforms
//   Batches .................. Batch, instance streams, the "_QOffset" bend and fog ids
//   State .................... the frame's gathered batches: Sign, Merge, AddRenderer, Collect,
//                              AddShadow, Prune
//   GlRenderer ............... Init, Shutdown, Render, RenderIfChanged
//   Draw ..................... one frame: view and projection, gather, signature, the draw order
//   The one-draw yardstick ... BakeLastFrame, RenderBaked (for the benchmark's floor)
#include "platform/sdl/GlRenderer.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include "platform/sdl/Gl.h"
#include <fmt/format.h>
#include <malloc.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GpuMeshCache.h"
#include "platform/sdl/ProceduralTextures.h"
#include "platform/sdl/ShaderProgram.h"
#include "platform/sdl/ViewVolume.h"

namespace platform {
namespace {

constexpr uint64_t kPruneEvery = 240;  // frames between sweeps for unused batches and meshes
constexpr uint64_t kKeepUnused = 240;  // frames a batch survives without being drawn
constexpr GLuint kModelLocation = GpuMesh::kInstanceLocation; // aModelView takes 3..6
constexpr int kCoarseMinTriangles = 40; // simpler meshes gain little from a coarse copy
constexpr float kBendPixels = 0.5f;     // how far a sliced copy may stray from the true bend on screen
// Software GL bins a frame's triangles on this thread and rasterises them on its worker threads only
// at a flush; without one every batch of the frame is binned before any pixel is shaded (and one
// draw stalls for milliseconds when the bins fill). A flush every few batches lets the workers
// shade while the next batches are binned.
constexpr int kSoftwareFlushEvery = 20;

// Points the bound vertex array's per-instance matrix at `vbo`, filled with one identity matrix:
// for geometry whose positions are in view space already.
void PointIdentityInstance(GLuint vbo) {
    const glm::mat4 identity(1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(identity), glm::value_ptr(identity), GL_STATIC_DRAW);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModelLocation + i);
        glVertexAttribPointer(kModelLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(i * sizeof(glm::vec4)));
        glVertexAttribDivisor(kModelLocation + i, 1);
    }
}

// --- Shader programs -------------------------------------------------------------------------

struct MeshProgram {
    GLuint id = 0;
    GLint projection, qOffset, color, texture, lightDirection, up, lightColor, skyAmbient, groundAmbient, rimColor,
        fogColor, fogRange;
    void Locate() {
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
    }
};

struct SkyProgram {
    GLuint id = 0;
    GLint rayBasis, rayScale, topColor, horizonColor, skyHeight;
    void Locate() {
        rayBasis = glGetUniformLocation(id, "uRayBasis");
        rayScale = glGetUniformLocation(id, "uRayScale");
        topColor = glGetUniformLocation(id, "uTopColor");
        horizonColor = glGetUniformLocation(id, "uHorizonColor");
        skyHeight = glGetUniformLocation(id, "uSkyHeight");
    }
};

struct ShadowProgram {
    GLuint id = 0;
    GLint view, projection, qOffset, groundY, shadowColor, fogRange;
    void Locate() {
        view = glGetUniformLocation(id, "uView");
        projection = glGetUniformLocation(id, "uProjection");
        qOffset = glGetUniformLocation(id, "uQOffset");
        groundY = glGetUniformLocation(id, "uGroundY");
        shadowColor = glGetUniformLocation(id, "uShadowColor");
        fogRange = glGetUniformLocation(id, "uFogRange");
    }
};

// --- Batches ---------------------------------------------------------------------------------

struct BatchKey {
    const GpuMesh* mesh; // a mesh as built, or its sliced or coarse copy
    const eng::Material* material;
    bool mirrored; // the model matrix reflects (negative scale): its triangles face the other way
    bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        const auto a = reinterpret_cast<uintptr_t>(k.mesh), b = reinterpret_cast<uintptr_t>(k.material);
        return static_cast<size_t>(a * 0x9e3779b97f4a7c15ull ^ (b + 0x7f4a7c15ull + (a << 6) + (a >> 2))) ^
               static_cast<size_t>(k.mirrored);
    }
};

struct Batch {
    GpuMesh* gpu = nullptr;
    bool mirrored = false;
    eng::MaterialPtr material;     // held so the key's address stays unique while the batch exists
    std::vector<glm::mat4> models; // this frame's view * model per instance; capacity kept
    size_t first = 0;              // offset of this frame's instances in the shared instance buffer
    float depth = 0.0f;            // this frame's nearest instance centre ahead of the camera
    size_t order = 0;              // its place in this frame's scene order
    bool merged = false;           // this frame drawn as one instance from mergedVertices (see mergeVertices)
    size_t mergedFirst = 0;        // its first index in mergedIndices, and how many
    int mergedCount = 0;
    uint64_t lastFrame = 0;
    std::string textureName;       // last seen material texture, to notice a change
    GLuint texture = 0;
};

struct Disc {
    float x, z, radius, opacity;
};

void SetVec3(GLint loc, const eng::Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }

// The material property the curved world reads, by id: it is read for every renderer every frame.
int QOffsetId() {
    static const int id = eng::Material::PropertyId("_QOffset");
    return id;
}

int FogScaleId() {
    static const int id = eng::Material::PropertyId("_FogScale");
    return id;
}

} // namespace

// --- State -----------------------------------------------------------------------------------

struct GlRenderer::State {
    MeshProgram mesh;      // textured materials
    MeshProgram plainMesh; // materials without a texture: the same light, no texture fetch
    SkyProgram sky;
    ShadowProgram shadow;
    GLuint emptyVao = 0; // the sky draws from gl_VertexID alone
    GLuint shadowVao = 0, shadowVbo = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0, shadowCapacity = 0; // in elements
    // Merged batches: their instances' vertices in view space, drawn with the identity as instance.
    GLuint mergedVao = 0, mergedVbo = 0, mergedIbo = 0, identityVbo = 0;
    size_t mergedVertexCapacity = 0, mergedIndexCapacity = 0;
    std::vector<eng::Vertex> mergedVertices;
    std::vector<uint32_t> mergedIndices;
    GLuint bakedVao = 0, bakedVbo = 0, bakedIndices = 0, bakedInstance = 0; // the benchmark's one-draw yardstick
    int bakedCorners = 0;
    ProceduralTextures textures;
    GpuMeshCache meshes;
    eng::MaterialPtr defaultMaterial = std::make_shared<eng::Material>("Default", eng::Vec4(0.8f, 0.8f, 0.8f, 1.0f));

    std::unordered_map<BatchKey, Batch, BatchKeyHash> batches;
    std::vector<Batch*> active;     // batches seen this frame, in scene order
    std::vector<Batch*> opaque;     // the opaque ones among them, nearest first
    std::vector<glm::mat4> staging; // every instance of the frame, batch after batch
    std::vector<Disc> discs;
    eng::Vec4 worldBend{0.0f};
    bool haveWorldBend = false;
    glm::mat4 view{1.0f}, projection{1.0f}; // the last frame's camera
    eng::Vec2 fogRange{0.0f};
    eng::Vec3 fogColor{0.0f};
    float shadowFadeHeight = 30.0f;
    ViewVolume volume;
    DetailSettings detail;
    int culled = 0;
    uint64_t frame = 0;
    // What the last frame drew, byte for byte (see Sign), and the framebuffer it drew it into.
    std::vector<unsigned char> signature, lastSignature;
    const void* lastTarget = nullptr;
    bool softwareGl = false; // llvmpipe or softpipe: see kSoftwareFlushEvery

    void Collect();
    void AddRenderer(const eng::MeshRenderer& r, const glm::mat4& model, const eng::Vec3& scale);
    void AddShadow(const eng::BlobShadow& s, const eng::Vec3& at);
    void Prune();
    void Merge(Batch& b);
    void Sign(const Lighting& lighting, const eng::Camera& camera, int width, int height);
};

namespace {
void PutBytes(std::vector<unsigned char>& out, const void* bytes, size_t n) {
    if (n == 0) return;
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, bytes, n);
}
template <class T> void Put(std::vector<unsigned char>& out, const T& value) { PutBytes(out, &value, sizeof(T)); }
} // namespace

// Everything the frame's picture is made from, gathered: two frames with the same signature draw
// the same pixels, whatever the scene's code did in between. Pointers stand for meshes (a copy is
// rebuilt under a new address) and materials; the material's values are read afresh, since game
// code may change a shared material's colour without touching any transform.
void GlRenderer::State::Sign(const Lighting& lighting, const eng::Camera& camera, int width, int height) {
    signature.clear();
    Put(signature, width);
    Put(signature, height);
    Put(signature, view);
    Put(signature, projection);
    Put(signature, camera.clearColor);
    Put(signature, camera.fogColor);
    Put(signature, fogRange);
    Put(signature, lighting);
    Put(signature, worldBend);
    for (const Batch* b : active) {
        const eng::Material& m = *b->material;
        Put(signature, b->gpu);
        Put(signature, b->material.get());
        Put(signature, b->mirrored);
        Put(signature, m.color);
        Put(signature, m.twoSided);
        Put(signature, m.GetVector(QOffsetId()));
        Put(signature, m.GetVector(FogScaleId()));
        Put(signature, m.texture.size());
        PutBytes(signature, m.texture.data(), m.texture.size());
        Put(signature, b->models.size());
        PutBytes(signature, b->models.data(), b->models.size() * sizeof(glm::mat4));
    }
    PutBytes(signature, discs.data(), discs.size() * sizeof(Disc));
}

// The vertex shader's own sums for each instance (GlShaders.h, kMeshVertex), done here once, so that
// drawn with the identity as model-view the vertices land and shade where the instances would.
void GlRenderer::State::Merge(Batch& b) {
    const eng::Mesh& m = *b.gpu->geometry;
    b.mergedFirst = mergedIndices.size();
    for (const glm::mat4& mv : b.models) {
        const glm::mat3 r(mv);
        const glm::vec3 invScale2(1.0f / std::max(glm::dot(r[0], r[0]), 1e-12f),
                                  1.0f / std::max(glm::dot(r[1], r[1]), 1e-12f),
                                  1.0f / std::max(glm::dot(r[2], r[2]), 1e-12f));
        const auto base = static_cast<uint32_t>(mergedVertices.size());
        for (const eng::Vertex& v : m.vertices)
            mergedVertices.push_back({glm::vec3(mv * glm::vec4(v.position, 1.0f)), r * (v.normal * invScale2), v.uv});
        if (m.indices.empty())
            for (uint32_t i = 0; i < m.vertices.size(); ++i) mergedIndices.push_back(base + i);
        else
            for (const uint32_t i : m.indices) mergedIndices.push_back(base + i);
    }
    b.mergedCount = static_cast<int>(mergedIndices.size() - b.mergedFirst);
}

void GlRenderer::State::AddRenderer(const eng::MeshRenderer& r, const glm::mat4& model, const eng::Vec3& scale) {
    const eng::MaterialPtr& material = r.sharedMaterial ? r.sharedMaterial : defaultMaterial;
    const eng::Vec4 bend = material->GetVector(QOffsetId());
    // The world's bend for what has no material (the shadows) is the first bent material's.
    if (!haveWorldBend && Bends(bend)) {
        worldBend = bend;
        haveWorldBend = true;
    }
    GpuMeshCache::Entry& entry = meshes.Find(r.mesh);
    const glm::vec3 centre = glm::vec3(model * glm::vec4(entry.centre, 1.0f));
    const eng::Vec3 s = glm::abs(scale);
    const float radius = entry.radius * std::max({s.x, s.y, s.z});
    float depth = 0.0f;
    if (!volume.Sees(centre, radius, bend, depth, FogScaleOf(material->GetVector(FogScaleId())))) {
        ++culled;
        return;
    }
    SliceCounts slices;
    if (Bends(bend)) {
        // The bend grows with depth alone, so only the mesh's extent along the view matters, and a
        // straight cell of length L strays |q| L^2 / 4 from the curve: keep that under kBendPixels
        // on screen at the nearest depth of the object, but never cut finer than bendSegment.
        const float q = glm::length(glm::vec3(bend)) * shaders::kBendScale;
        const float nearest = std::max(depth - radius, 0.0f);
        const float segment =
            std::max(detail.bendSegment, std::sqrt(4.0f * kBendPixels * nearest / (q * volume.pixelsAtDepthOne)));
        const eng::Vec3 alongView(glm::dot(glm::vec3(model[0]), volume.forward),
                                  glm::dot(glm::vec3(model[1]), volume.forward),
                                  glm::dot(glm::vec3(model[2]), volume.forward));
        slices = MeshSlicer::CountsFor(entry.bounds, alongView, segment);
    }
    int level = 0;
    if (slices.none() && entry.triangles >= kCoarseMinTriangles && depth > radius) {
        const float pixels = radius / depth * volume.pixelsAtDepthOne;
        level = pixels < detail.coarsePixels * 0.25f ? 2 : pixels < detail.coarsePixels ? 1 : 0;
    }
    GpuMesh* gpu = meshes.Copy(entry, slices, level, frame);
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const BatchKey key{gpu, material.get(), mirrored};
    auto it = batches.find(key);
    if (it == batches.end()) {
        it = batches.emplace(key, Batch{}).first;
        it->second.gpu = gpu;
        it->second.mirrored = mirrored;
        it->second.material = material;
    }
    Batch& b = it->second;
    if (b.lastFrame != frame) {
        b.lastFrame = frame;
        b.models.clear();
        b.depth = depth;
        b.order = active.size();
        active.push_back(&b);
    }
    b.depth = std::min(b.depth, depth);
    b.models.push_back(volume.view * model);
}

// The switched-on renderers and shadows come from their rosters, in scene order: the frame visits
// only what can draw, not every object of the scene.
void GlRenderer::State::Collect() {
    for (const eng::Behaviour* b : eng::MeshRenderer::Enabled().members()) {
        const auto& r = static_cast<const eng::MeshRenderer&>(*b);
        if (!r.visible || !r.mesh || r.mesh->vertices.empty()) continue;
        const eng::Transform& t = r.transform();
        const eng::Vec3 scale = t.lossyScale();
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                                glm::scale(glm::mat4(1.0f), scale);
        AddRenderer(r, model, scale);
    }
    for (const eng::Behaviour* b : eng::BlobShadow::Enabled().members()) {
        const auto& s = static_cast<const eng::BlobShadow&>(*b);
        AddShadow(s, s.transform().position());
    }
}

void GlRenderer::State::AddShadow(const eng::BlobShadow& s, const eng::Vec3& at) {
    // The disc stays on the ground and fades and shrinks as its object rises, so a jump reads as height.
    const float height = std::max(at.y, 0.0f);
    const float rise = shadowFadeHeight > 0.0f ? std::min(height / shadowFadeHeight, 1.0f) : 0.0f;
    const float opacity = std::min(s.opacity, 1.0f) * (1.0f - rise);
    if (s.radius <= 0.0f || opacity <= 0.0f) return;
    discs.push_back({at.x, at.z, s.radius * (1.0f - 0.35f * rise), opacity});
}

void GlRenderer::State::Prune() {
    // Batches first: a batch drawn in a frame marks its mesh copy used in that frame, so no batch
    // survives its copy.
    for (auto it = batches.begin(); it != batches.end();)
        it = frame - it->second.lastFrame > kKeepUnused ? batches.erase(it) : std::next(it);
    meshes.Prune(frame, kKeepUnused);
}

// --- GlRenderer ------------------------------------------------------------------------------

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
    using namespace shaders;
    const char* version = ShaderProgram::VersionLine();
    auto s = std::make_unique<State>();
    s->softwareGl = software;
    s->mesh.id = ShaderProgram::Link("mesh", {version, kBendFunction, kMeshVertex},
                                     {version, kTexturedDefine, kMeshFragment}, error);
    if (s->mesh.id)
        s->plainMesh.id =
            ShaderProgram::Link("plain mesh", {version, kBendFunction, kMeshVertex}, {version, kMeshFragment}, error);
    if (s->plainMesh.id) s->sky.id = ShaderProgram::Link("sky", {version, kSkyVertex}, {version, kSkyFragment}, error);
    if (s->sky.id)
        s->shadow.id =
            ShaderProgram::Link("shadow", {version, kBendFunction, kShadowVertex}, {version, kShadowFragment}, error);
    s_ = std::move(s);
    if (!s_->shadow.id) {
        Shutdown();
        return false;
    }
    s_->mesh.Locate();
    s_->plainMesh.Locate();
    s_->sky.Locate();
    s_->shadow.Locate();
    glGenVertexArrays(1, &s_->emptyVao);
    glGenBuffers(1, &s_->instanceVbo);
    glGenVertexArrays(1, &s_->shadowVao);
    glGenBuffers(1, &s_->shadowVbo);
    glBindVertexArray(s_->shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, s_->shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Disc), nullptr);
    glVertexAttribDivisor(0, 1);
    glGenVertexArrays(1, &s_->mergedVao);
    glGenBuffers(1, &s_->mergedVbo);
    glGenBuffers(1, &s_->mergedIbo);
    glGenBuffers(1, &s_->identityVbo);
    glBindVertexArray(s_->mergedVao);
    PointIdentityInstance(s_->identityVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s_->mergedVbo);
    PointVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_->mergedIbo);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void GlRenderer::Shutdown() {
    if (!s_) return;
    s_->meshes.Clear();
    s_->textures.Clear();
    for (GLuint p : {s_->mesh.id, s_->plainMesh.id, s_->sky.id, s_->shadow.id})
        if (p) glDeleteProgram(p);
    for (GLuint vao : {s_->emptyVao, s_->shadowVao, s_->bakedVao, s_->mergedVao})
        if (vao) glDeleteVertexArrays(1, &vao);
    for (GLuint buf : {s_->instanceVbo, s_->shadowVbo, s_->bakedVbo, s_->bakedIndices, s_->bakedInstance,
                       s_->mergedVbo, s_->mergedIbo, s_->identityVbo})
        if (buf) glDeleteBuffers(1, &buf);
    s_.reset();
}

namespace {

// Grows a stream buffer when needed, otherwise orphans its storage so the driver need not wait for
// last frame's draws, then writes this frame's data.
// An index buffer (GL_ELEMENT_ARRAY_BUFFER) goes through the target it is used as: WebGL refuses a
// buffer that has been bound to both.
void Stream(GLuint buffer, size_t& capacity, const void* data, size_t count, size_t elementSize,
            GLenum target = GL_ARRAY_BUFFER) {
    glBindBuffer(target, buffer);
    if (count > capacity) capacity = std::max(count, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity * elementSize), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(count * elementSize), data);
}

// The mesh program's uniforms that hold for a whole frame.
void SetFrameUniforms(const MeshProgram& p, const Lighting& lighting, const glm::mat4& view, const glm::mat4& projection,
                      const eng::Vec3& fogColor) {
    glUniform4f(p.projection, projection[0][0], projection[1][1], projection[2][2], projection[3][2]);
    const glm::mat3 viewRot(view);
    const eng::Vec3 toLight = -glm::normalize(glm::length(lighting.lightDirection) > 0 ? lighting.lightDirection
                                                                                        : eng::Vec3(0, -1, 0));
    SetVec3(p.lightDirection, viewRot * toLight);
    SetVec3(p.up, viewRot * eng::Vec3(0, 1, 0));
    SetVec3(p.lightColor, lighting.lightColor);
    SetVec3(p.skyAmbient, lighting.skyAmbient);
    SetVec3(p.groundAmbient, lighting.groundAmbient);
    SetVec3(p.rimColor, lighting.rimColor);
    SetVec3(p.fogColor, fogColor);
    glUniform1i(p.texture, 0);
}

} // namespace

RenderStats GlRenderer::Render(int width, int height) { return Draw(0, 0, width, height, nullptr); }

RenderStats GlRenderer::Render(int x, int y, int width, int height) { return Draw(x, y, width, height, nullptr); }

RenderStats GlRenderer::RenderIfChanged(int width, int height, const void* target) {
    return Draw(0, 0, width, height, target);
}

// --- Draw ------------------------------------------------------------------------------------

RenderStats GlRenderer::Draw(int x, int y, int width, int height, const void* target) {
    stats_ = {};
    if (!s_ || width <= 0 || height <= 0) return stats_;
    State& s = *s_;
    ++s.frame;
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
    const glm::mat4 projection = glm::perspective(fovY, aspect, nearClip, std::max(camera->farClip, nearClip * 2));
    const eng::Vec2 fogRange(camera->fogStart, camera->fogEnd);
    const eng::Vec3 fogColor(camera->fogColor);

    // Gather: batches by (mesh, material) in scene order, and the shadow discs.
    s.active.clear();
    s.discs.clear();
    s.haveWorldBend = false;
    s.worldBend = eng::Vec4(0.0f);
    s.shadowFadeHeight = lighting.shadowFadeHeight;
    s.detail = detail;
    s.culled = 0;
    ViewVolume& vv = s.volume;
    vv.view = view;
    vv.forward = camRot * eng::Vec3(0, 0, 1);
    vv.tanY = std::tan(fovY * 0.5f);
    vv.tanX = vv.tanY * aspect;
    vv.secX = std::sqrt(1.0f + vv.tanX * vv.tanX);
    vv.secY = std::sqrt(1.0f + vv.tanY * vv.tanY);
    vv.nearClip = nearClip;
    vv.farClip = std::max(camera->farClip, nearClip * 2);
    vv.fogEnd = camera->fogEnd > camera->fogStart && camera->fogStart >= 0.0f ? camera->fogEnd : 0.0f;
    vv.pixelsAtDepthOne = static_cast<float>(height) * 0.5f / vv.tanY;
    s.Collect();
    stats_.culled = s.culled;
    s.view = view;
    s.projection = projection;
    s.fogRange = fogRange;
    s.fogColor = fogColor;
    s.Sign(lighting, *camera, width, height);
    std::swap(s.signature, s.lastSignature);
    if (target && target == lastTarget && s.signature == s.lastSignature) {
        s.lastTarget = target;
        stats_.reused = true;
        if (s.frame % kPruneEvery == 0) s.Prune();
        return stats_;
    }
    s.lastTarget = target;

    s.staging.clear();
    s.mergedVertices.clear();
    s.mergedIndices.clear();
    const auto mergeVertices = static_cast<size_t>(std::max(detail.mergeVertices, 0));
    for (Batch* b : s.active) {
        b->merged = b->models.size() > 1 && b->gpu->geometry && b->gpu->geometry->vertices.size() <= mergeVertices;
        if (b->merged) {
            s.Merge(*b);
            continue;
        }
        b->first = s.staging.size();
        s.staging.insert(s.staging.end(), b->models.begin(), b->models.end());
    }
    if (!s.staging.empty())
        Stream(s.instanceVbo, s.instanceCapacity, s.staging.data(), s.staging.size(), sizeof(glm::mat4));
    if (!s.mergedIndices.empty()) {
        Stream(s.mergedVbo, s.mergedVertexCapacity, s.mergedVertices.data(), s.mergedVertices.size(),
               sizeof(eng::Vertex));
        glBindVertexArray(s.mergedVao); // the index buffer is the vertex array's
        Stream(s.mergedIbo, s.mergedIndexCapacity, s.mergedIndices.data(), s.mergedIndices.size(), sizeof(uint32_t),
               GL_ELEMENT_ARRAY_BUFFER);
        glBindVertexArray(0);
    }
    if (!s.discs.empty()) Stream(s.shadowVbo, s.shadowCapacity, s.discs.data(), s.discs.size(), sizeof(Disc));

    // Opaque meshes first, then the sky only where they left the far depth (no shading of sky
    // pixels under the ground), then the shadows over the ground, then see-through materials.
    for (const MeshProgram* p : {&s.plainMesh, &s.mesh}) {
        glUseProgram(p->id);
        SetFrameUniforms(*p, lighting, view, projection, fogColor);
    }
    glActiveTexture(GL_TEXTURE0);
    GLuint program = s.mesh.id;

    int sinceFlush = 0;
    // The engine's meshes turn counter-clockwise about their outward normals in its left-handed
    // world; the view's z flip mirrors that, so on screen a face towards the camera turns clockwise,
    // and a mirrored instance's the other way.
    GLenum frontFace = GL_CW;
    bool culling = true;
    glFrontFace(frontFace);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const auto drawBatches = [&](const std::vector<Batch*>& list, bool transparent) {
        for (Batch* b : list) {
            const eng::Material& m = *b->material;
            if ((m.color.a < 0.999f) != transparent) continue;
            if (culling == m.twoSided) {
                culling = !m.twoSided;
                if (culling) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
            }
            if (const GLenum want = b->mirrored ? GL_CCW : GL_CW; want != frontFace) {
                frontFace = want;
                glFrontFace(frontFace);
            }
            if (b->texture == 0 || b->textureName != m.texture) {
                b->textureName = m.texture;
                b->texture = s.textures.Get(m.texture);
            }
            const bool textured = b->texture != s.textures.White();
            const MeshProgram& p = textured ? s.mesh : s.plainMesh;
            if (program != p.id) {
                program = p.id;
                glUseProgram(program);
            }
            if (textured) glBindTexture(GL_TEXTURE_2D, b->texture);
            glUniform4fv(p.color, 1, glm::value_ptr(m.color));
            const float fogScale = FogScaleOf(m.GetVector(FogScaleId()));
            glUniform2f(p.fogRange, fogRange.x * fogScale, fogRange.y * fogScale);
            const eng::Vec4 q = m.GetVector(QOffsetId());
            glUniform4fv(p.qOffset, 1, glm::value_ptr(q));
            const auto n = static_cast<GLsizei>(b->models.size());
            if (b->merged) {
                glBindVertexArray(s.mergedVao);
                glDrawElementsInstanced(GL_TRIANGLES, b->mergedCount, GL_UNSIGNED_INT,
                                        reinterpret_cast<void*>(b->mergedFirst * sizeof(uint32_t)), 1);
                stats_.merged += n;
            } else {
                glBindVertexArray(b->gpu->vao);
                glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
                // GL 3.3 and GLES 3.0 have no base instance, so each batch points the model attribute
                // at its own slice of the shared instance buffer.
                for (GLuint i = 0; i < 4; ++i)
                    glVertexAttribPointer(kModelLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                          reinterpret_cast<void*>(b->first * sizeof(glm::mat4) + i * sizeof(glm::vec4)));
                if (b->gpu->indexed) glDrawElementsInstanced(GL_TRIANGLES, b->gpu->count, GL_UNSIGNED_INT, nullptr, n);
                else glDrawArraysInstanced(GL_TRIANGLES, 0, b->gpu->count, n);
            }
            ++stats_.drawCalls;
            ++stats_.batches;
            stats_.instances += n;
            stats_.triangles += n * b->gpu->count / 3;
            if (s.softwareGl && ++sinceFlush >= kSoftwareFlushEvery) {
                glFlush();
                sinceFlush = 0;
            }
        }
    };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Nearest first, by the centres: what stands on the ground hides the ground's pixels under it
    // from the depth test before they are shaded, instead of shading them twice (a software
    // rasteriser pays for every shaded pixel). The order of opaque draws does not change the picture.
    s.opaque.clear();
    for (Batch* b : s.active)
        if (b->material->color.a >= 0.999f) s.opaque.push_back(b);
    // Ties keep the scene's order; std::sort, unlike stable_sort, needs no buffer from the heap.
    std::sort(s.opaque.begin(), s.opaque.end(), [](const Batch* a, const Batch* b) {
        return a->depth < b->depth || (a->depth == b->depth && a->order < b->order);
    });
    drawBatches(s.opaque, false);

    glUseProgram(s.sky.id);
    const glm::mat3 rayBasis = camRot * glm::mat3(flipZ);
    glUniformMatrix3fv(s.sky.rayBasis, 1, GL_FALSE, glm::value_ptr(rayBasis));
    glUniform2f(s.sky.rayScale, std::tan(fovY * 0.5f) * aspect, std::tan(fovY * 0.5f));
    SetVec3(s.sky.topColor, eng::Vec3(camera->clearColor));
    SetVec3(s.sky.horizonColor, fogColor);
    glUniform1f(s.sky.skyHeight, std::max(lighting.skyHeight, 0.01f));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE); // the sky and the shadow discs have one side, the camera's
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    if (!s.discs.empty()) {
        glUseProgram(s.shadow.id);
        glUniformMatrix4fv(s.shadow.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(s.shadow.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glUniform4fv(s.shadow.qOffset, 1, glm::value_ptr(s.worldBend));
        glUniform1f(s.shadow.groundY, lighting.shadowY);
        SetVec3(s.shadow.shadowColor, lighting.shadowColor);
        glUniform2f(s.shadow.fogRange, fogRange.x, fogRange.y);
        glBindVertexArray(s.shadowVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(s.discs.size()));
        ++stats_.drawCalls;
        stats_.shadows = static_cast<int>(s.discs.size());
    }
    program = s.mesh.id;
    glUseProgram(program);
    culling = false;
    drawBatches(s.active, true);

    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    if (s.frame % kPruneEvery == 0) s.Prune();
    return stats_;
}

// --- The one-draw yardstick ------------------------------------------------------------------

int GlRenderer::BakeLastFrame() {
    if (!s_) return 0;
    State& s = *s_;
    std::vector<eng::Vertex> baked;
    std::vector<uint32_t> indices;
    for (const Batch* b : s.active) {
        if (b->lastFrame != s.frame || !b->gpu->geometry) continue;
        const eng::Mesh& m = *b->gpu->geometry;
        const eng::Vec4 q = b->material->GetVector(QOffsetId());
        for (const glm::mat4& mv : b->models) {
            const glm::mat3 r(mv);
            const glm::vec3 invScale2(1.0f / std::max(glm::dot(r[0], r[0]), 1e-12f),
                                      1.0f / std::max(glm::dot(r[1], r[1]), 1e-12f),
                                      1.0f / std::max(glm::dot(r[2], r[2]), 1e-12f));
            const auto base = static_cast<uint32_t>(baked.size());
            for (const eng::Vertex& v : m.vertices) {
                glm::vec3 p = glm::vec3(mv * glm::vec4(v.position, 1.0f));
                const float d = std::max(-p.z, 0.0f);
                p += glm::vec3(q) * (d * d * shaders::kBendScale);
                baked.push_back({p, r * (v.normal * invScale2), v.uv});
            }
            // Wound as the frame draws them with the yardstick's one winding: a mirrored instance's
            // triangles turned round, a two-sided one's both ways.
            const size_t corners = m.indices.empty() ? m.vertices.size() : m.indices.size();
            const auto corner = [&](size_t i) { return base + (m.indices.empty() ? static_cast<uint32_t>(i) : m.indices[i]); };
            for (size_t t = 0; t + 2 < corners; t += 3) {
                if (!b->mirrored || b->material->twoSided) indices.insert(indices.end(), {corner(t), corner(t + 1), corner(t + 2)});
                if (b->mirrored || b->material->twoSided) indices.insert(indices.end(), {corner(t), corner(t + 2), corner(t + 1)});
            }
        }
    }
    if (!s.bakedVao) {
        glGenVertexArrays(1, &s.bakedVao);
        glGenBuffers(1, &s.bakedVbo);
        glGenBuffers(1, &s.bakedIndices);
        glGenBuffers(1, &s.bakedInstance);
    }
    // The baked positions are in view space already: one instance with the identity matrix.
    glBindVertexArray(s.bakedVao);
    PointIdentityInstance(s.bakedInstance);
    glBindBuffer(GL_ARRAY_BUFFER, s.bakedVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(baked.size() * sizeof(eng::Vertex)), baked.data(),
                 GL_STATIC_DRAW);
    PointVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.bakedIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    s.bakedCorners = static_cast<int>(indices.size());
    return s.bakedCorners / 3;
}

void GlRenderer::RenderBaked(int width, int height) {
    if (!s_ || width <= 0 || height <= 0) return;
    State& s = *s_;
    glViewport(0, 0, width, height);
    glClearColor(s.fogColor.r, s.fogColor.g, s.fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!s.bakedVao || s.bakedCorners == 0) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glUseProgram(s.mesh.id);
    SetFrameUniforms(s.mesh, lighting, s.view, s.projection, s.fogColor);
    glUniform4f(s.mesh.color, 0.8f, 0.8f, 0.8f, 1.0f);
    glUniform2f(s.mesh.fogRange, s.fogRange.x, s.fogRange.y);
    glUniform4f(s.mesh.qOffset, 0.0f, 0.0f, 0.0f, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.textures.Get(""));
    glBindVertexArray(s.bakedVao);
    glDrawElementsInstanced(GL_TRIANGLES, s.bakedCorners, GL_UNSIGNED_INT, nullptr, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace platform

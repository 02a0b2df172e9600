#include "platform/sdl/GlRenderer.h"

#include <SDL2/SDL.h>
#include <cstddef>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Render.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/ProceduralTextures.h"

namespace platform {
namespace {

static_assert(sizeof(eng::Vertex) == 32, "the vertex layout below assumes tightly packed vec3, vec3, vec2");

constexpr uint64_t kPruneEvery = 240;  // frames between sweeps for unused batches and meshes
constexpr uint64_t kKeepUnused = 240;  // frames a batch survives without being drawn
constexpr GLuint kModelLocation = 3;   // aModel takes locations 3..6

// --- Shader programs -------------------------------------------------------------------------

GLuint CompileStage(GLenum type, std::initializer_list<const char*> parts, std::string& error) {
    std::vector<const char*> sources(parts);
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    error = fmt::format("{} shader does not compile: {}", type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.c_str());
    glDeleteShader(shader);
    return 0;
}

GLuint Link(const char* name, std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
            std::string& error) {
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
    const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = fmt::format("{} program: {}", name, error);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetProgramInfoLog(program, len, nullptr, log.data());
    error = fmt::format("{} program does not link: {}", name, log.c_str());
    glDeleteProgram(program);
    return 0;
}

struct MeshProgram {
    GLuint id = 0;
    GLint view, projection, cameraPosition, qOffset, color, texture, lightDirection, lightColor, skyAmbient,
        groundAmbient, rimColor, fogColor, fogRange;
    void Locate() {
        view = glGetUniformLocation(id, "uView");
        projection = glGetUniformLocation(id, "uProjection");
        cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        qOffset = glGetUniformLocation(id, "uQOffset");
        color = glGetUniformLocation(id, "uColor");
        texture = glGetUniformLocation(id, "uTexture");
        lightDirection = glGetUniformLocation(id, "uLightDirection");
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

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
    bool indexed = true;
    int users = 0; // batches drawing this mesh
};

struct BatchKey {
    const eng::Mesh* mesh;
    const eng::Material* material;
    bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        const auto a = reinterpret_cast<uintptr_t>(k.mesh), b = reinterpret_cast<uintptr_t>(k.material);
        return static_cast<size_t>(a * 0x9e3779b97f4a7c15ull ^ (b + 0x7f4a7c15ull + (a << 6) + (a >> 2)));
    }
};

struct Batch {
    eng::MeshPtr mesh;         // held so the key's addresses stay unique while the batch exists
    eng::MaterialPtr material;
    GpuMesh* gpu = nullptr;
    std::vector<glm::mat4> models; // this frame's instances; capacity kept across frames
    size_t first = 0;              // offset of this frame's instances in the shared instance buffer
    uint64_t lastFrame = 0;
    std::string textureName;       // last seen material texture, to notice a change
    GLuint texture = 0;
};

struct Disc {
    float x, z, radius, opacity;
};

glm::mat4 ModelMatrix(const eng::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
           glm::scale(glm::mat4(1.0f), t.lossyScale());
}

void SetVec3(GLint loc, const eng::Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }

} // namespace

struct GlRenderer::State {
    MeshProgram mesh;
    SkyProgram sky;
    ShadowProgram shadow;
    GLuint emptyVao = 0;      // the sky draws from gl_VertexID alone
    GLuint shadowVao = 0, shadowVbo = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0, shadowCapacity = 0; // in elements
    ProceduralTextures textures;
    eng::MaterialPtr defaultMaterial = std::make_shared<eng::Material>("Default", eng::Vec4(0.8f, 0.8f, 0.8f, 1.0f));

    std::unordered_map<const eng::Mesh*, GpuMesh> meshes;
    std::unordered_map<BatchKey, Batch, BatchKeyHash> batches;
    std::vector<Batch*> active;      // batches seen this frame, in scene order
    std::vector<glm::mat4> staging;  // every instance of the frame, batch after batch
    std::vector<Disc> discs;
    eng::Vec4 worldBend{0.0f};
    bool haveWorldBend = false;
    float shadowFadeHeight = 30.0f;
    uint64_t frame = 0;

    GpuMesh* Upload(const eng::MeshPtr& m);
    void Release(GpuMesh& g);
    void Collect(eng::GameObject& g);
    void AddRenderer(const eng::MeshRenderer& r, const glm::mat4& model);
    void AddShadow(const eng::BlobShadow& s, const eng::Vec3& at);
    void Prune();
};

GpuMesh* GlRenderer::State::Upload(const eng::MeshPtr& m) {
    auto [it, fresh] = meshes.try_emplace(m.get());
    GpuMesh& g = it->second;
    if (!fresh) return &g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertices);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(eng::Vertex)), m->vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex), reinterpret_cast<void*>(offsetof(eng::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex), reinterpret_cast<void*>(offsetof(eng::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex), reinterpret_cast<void*>(offsetof(eng::Vertex, uv)));
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModelLocation + i);
        glVertexAttribDivisor(kModelLocation + i, 1);
    }
    g.indexed = !m->indices.empty();
    g.count = static_cast<GLsizei>(g.indexed ? m->indices.size() : m->vertices.size());
    if (g.indexed) {
        glGenBuffers(1, &g.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)),
                     m->indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    return &g;
}

void GlRenderer::State::Release(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertices);
    if (g.indices) glDeleteBuffers(1, &g.indices);
}

void GlRenderer::State::AddRenderer(const eng::MeshRenderer& r, const glm::mat4& model) {
    const eng::MaterialPtr& material = r.sharedMaterial ? r.sharedMaterial : defaultMaterial;
    const BatchKey key{r.mesh.get(), material.get()};
    auto it = batches.find(key);
    if (it == batches.end()) {
        it = batches.emplace(key, Batch{}).first;
        it->second.mesh = r.mesh;
        it->second.material = material;
        it->second.gpu = Upload(r.mesh);
        ++it->second.gpu->users;
    }
    Batch& b = it->second;
    if (b.lastFrame != frame) {
        b.lastFrame = frame;
        b.models.clear();
        active.push_back(&b);
        // The world's bend for things without a material (shadows) is the first bent material's.
        if (!haveWorldBend && material->HasVector("_QOffset")) {
            worldBend = material->GetVector("_QOffset");
            haveWorldBend = true;
        }
    }
    b.models.push_back(model);
}

void GlRenderer::State::Collect(eng::GameObject& g) {
    if (!g.activeInHierarchy()) return;
    bool haveModel = false;
    glm::mat4 model(1.0f);
    for (const auto& c : g.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (const auto* r = dynamic_cast<const eng::MeshRenderer*>(c.get())) {
            if (!r->visible || !r->mesh || r->mesh->vertices.empty()) continue;
            if (!haveModel) model = ModelMatrix(g.transform());
            haveModel = true;
            AddRenderer(*r, model);
        } else if (const auto* s = dynamic_cast<const eng::BlobShadow*>(c.get())) {
            AddShadow(*s, g.transform().position());
        }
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
    for (auto it = batches.begin(); it != batches.end();) {
        if (frame - it->second.lastFrame <= kKeepUnused) {
            ++it;
            continue;
        }
        const eng::Mesh* m = it->second.mesh.get();
        it = batches.erase(it);
        auto g = meshes.find(m);
        if (g != meshes.end() && --g->second.users == 0) {
            Release(g->second);
            meshes.erase(g);
        }
    }
}

#include "bench/OneDrawYardstick.h"

#include <algorithm>
#include <vector>

#include "platform/sdl/Gl.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GpuMeshCache.h"
#include "platform/sdl/SceneBatches.h"

OneDrawYardstick::~OneDrawYardstick() {
    textures_.Clear();
    if (program_.id) glDeleteProgram(program_.id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (GLuint buf : {vertices_, indices_, instance_})
        if (buf) glDeleteBuffers(1, &buf);
}

bool OneDrawYardstick::Init(std::string& error) { return program_.Link(true, error); }

int OneDrawYardstick::Bake(const platform::GlRenderer& renderer) {
    std::vector<eng::Vertex> baked;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i < renderer.lastBatchCount(); ++i) {
        const platform::DrawnBatch b = renderer.lastBatch(i);
        if (!b.geometry) continue;
        const eng::Mesh& m = *b.geometry;
        const eng::Vec4 q = b.material->GetVector(platform::QOffsetId());
        for (const glm::mat4& mv : b.modelViews) {
            const platform::ViewSpaceVertex toView(mv);
            const auto base = static_cast<uint32_t>(baked.size());
            for (const eng::Vertex& v : m.vertices) {
                eng::Vertex moved = toView(v);
                const float d = std::max(-moved.position.z, 0.0f);
                moved.position += glm::vec3(q) * (d * d * platform::shaders::kBendScale);
                baked.push_back(moved);
            }
            // Wound as the frame draws them with the yardstick's one winding: a mirrored instance's
            // triangles turned round, a two-sided one's both ways.
            const size_t corners = m.indices.empty() ? m.vertices.size() : m.indices.size();
            const auto corner = [&](size_t i) { return base + (m.indices.empty() ? static_cast<uint32_t>(i) : m.indices[i]); };
            for (size_t t = 0; t + 2 < corners; t += 3) {
                if (!b.mirrored || b.material->twoSided) indices.insert(indices.end(), {corner(t), corner(t + 1), corner(t + 2)});
                if (b.mirrored || b.material->twoSided) indices.insert(indices.end(), {corner(t), corner(t + 2), corner(t + 1)});
            }
        }
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
        glGenBuffers(1, &instance_);
    }
    // The baked positions are in view space already: one instance with the identity matrix.
    glBindVertexArray(vao_);
    platform::PointIdentityInstance(instance_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(baked.size() * sizeof(eng::Vertex)), baked.data(),
                 GL_STATIC_DRAW);
    platform::PointVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    corners_ = static_cast<int>(indices.size());
    return corners_ / 3;
}

void OneDrawYardstick::Draw(const platform::GlRenderer& renderer, int width, int height) {
    if (!program_.id || width <= 0 || height <= 0) return;
    const platform::FrameView& view = renderer.lastView();
    glViewport(0, 0, width, height);
    glClearColor(view.fogColor.r, view.fogColor.g, view.fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!vao_ || corners_ == 0) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glUseProgram(program_.id);
    platform::SetFrameUniforms(program_, renderer.lighting, view);
    glUniform4f(program_.color, 0.8f, 0.8f, 0.8f, 1.0f);
    glUniform2f(program_.fogRange, view.fogRange.x, view.fogRange.y);
    glUniform4f(program_.qOffset, 0.0f, 0.0f, 0.0f, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(""));
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, corners_, GL_UNSIGNED_INT, nullptr, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

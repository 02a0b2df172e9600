#include "platform/sdl/DrawPasses.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/Gl.h"
#include "platform/sdl/GpuMeshCache.h"
#include "platform/sdl/ViewVolume.h"

namespace platform {
namespace {

constexpr GLuint kModelLocation = GpuMesh::kInstanceLocation; // aModelView takes 3..6
// Software GL bins a frame's triangles on this thread and rasterises them on its worker threads only
// at a flush; without one every batch of the frame is binned before any pixel is shaded (and one
// draw stalls for milliseconds when the bins fill). A flush every few batches lets the workers
// shade while the next batches are binned.
constexpr int kSoftwareFlushEvery = 20;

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

bool SeeThrough(const eng::Material& m) { return m.color.a < 0.999f; }
bool Opaque(const eng::Material& m) { return m.color.a >= 0.999f; }

} // namespace

bool DrawPasses::Init(bool softwareGl, std::string& error) {
    softwareGl_ = softwareGl;
    if (!mesh_.Link(true, error) || !plainMesh_.Link(false, error) || !sky_.Link(error) || !shadow_.Link(error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &shadowVao_);
    glGenBuffers(1, &shadowVbo_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Disc), nullptr);
    glVertexAttribDivisor(0, 1);
    glGenVertexArrays(1, &mergedVao_);
    glGenBuffers(1, &mergedVbo_);
    glGenBuffers(1, &mergedIbo_);
    glGenBuffers(1, &identityVbo_);
    glBindVertexArray(mergedVao_);
    PointIdentityInstance(identityVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, mergedVbo_);
    PointVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIbo_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void DrawPasses::Release() {
    textures_.Clear();
    for (GLuint p : {mesh_.id, plainMesh_.id, sky_.id, shadow_.id})
        if (p) glDeleteProgram(p);
    for (GLuint vao : {emptyVao_, shadowVao_, mergedVao_})
        if (vao) glDeleteVertexArrays(1, &vao);
    for (GLuint buf : {instanceVbo_, shadowVbo_, mergedVbo_, mergedIbo_, identityVbo_})
        if (buf) glDeleteBuffers(1, &buf);
}

// Every instance's vertices moved into view space (ViewSpaceVertex), drawn with the identity.
void DrawPasses::Merge(Batch& b) {
    const eng::Mesh& m = *b.gpu->geometry;
    b.mergedFirst = mergedIndices_.size();
    for (const glm::mat4& mv : b.models) {
        const ViewSpaceVertex toView(mv);
        const auto base = static_cast<uint32_t>(mergedVertices_.size());
        for (const eng::Vertex& v : m.vertices) mergedVertices_.push_back(toView(v));
        if (m.indices.empty())
            for (uint32_t i = 0; i < m.vertices.size(); ++i) mergedIndices_.push_back(base + i);
        else
            for (const uint32_t i : m.indices) mergedIndices_.push_back(base + i);
    }
    b.mergedCount = static_cast<int>(mergedIndices_.size() - b.mergedFirst);
}

void DrawPasses::Upload(const SceneBatches& frame, const DetailSettings& detail) {
    staging_.clear();
    mergedVertices_.clear();
    mergedIndices_.clear();
    const auto mergeVertices = static_cast<size_t>(std::max(detail.mergeVertices, 0));
    for (Batch* b : frame.active()) {
        b->merged = b->models.size() > 1 && b->gpu->geometry && b->gpu->geometry->vertices.size() <= mergeVertices;
        if (b->merged) {
            Merge(*b);
            continue;
        }
        b->first = staging_.size();
        staging_.insert(staging_.end(), b->models.begin(), b->models.end());
    }
    if (!staging_.empty())
        Stream(instanceVbo_, instanceCapacity_, staging_.data(), staging_.size(), sizeof(glm::mat4));
    if (!mergedIndices_.empty()) {
        Stream(mergedVbo_, mergedVertexCapacity_, mergedVertices_.data(), mergedVertices_.size(), sizeof(eng::Vertex));
        glBindVertexArray(mergedVao_); // the index buffer is the vertex array's
        Stream(mergedIbo_, mergedIndexCapacity_, mergedIndices_.data(), mergedIndices_.size(), sizeof(uint32_t),
               GL_ELEMENT_ARRAY_BUFFER);
        glBindVertexArray(0);
    }
    const std::vector<Disc>& discs = frame.discs();
    if (!discs.empty()) Stream(shadowVbo_, shadowCapacity_, discs.data(), discs.size(), sizeof(Disc));
}

void DrawPasses::DrawBatches(const std::vector<Batch*>& list, const FrameView& view, RenderStats& stats) {
    for (Batch* b : list) {
        const eng::Material& m = *b->material;
        if (culling_ == m.twoSided) {
            culling_ = !m.twoSided;
            if (culling_) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        if (const GLenum want = b->mirrored ? GL_CCW : GL_CW; want != frontFace_) {
            frontFace_ = want;
            glFrontFace(frontFace_);
        }
        if (b->texture == 0 || b->textureName != m.texture) {
            b->textureName = m.texture;
            b->texture = textures_.Get(m.texture);
        }
        const bool textured = b->texture != textures_.White();
        const MeshProgram& p = textured ? mesh_ : plainMesh_;
        if (program_ != p.id) {
            program_ = p.id;
            glUseProgram(program_);
        }
        if (textured) glBindTexture(GL_TEXTURE_2D, b->texture);
        glUniform4fv(p.color, 1, glm::value_ptr(m.color));
        const float fogScale = FogScaleOf(m.GetVector(FogScaleId()));
        glUniform2f(p.fogRange, view.fogRange.x * fogScale, view.fogRange.y * fogScale);
        const eng::Vec4 q = m.GetVector(QOffsetId());
        glUniform4fv(p.qOffset, 1, glm::value_ptr(q));
        const auto n = static_cast<GLsizei>(b->models.size());
        if (b->merged) {
            glBindVertexArray(mergedVao_);
            glDrawElementsInstanced(GL_TRIANGLES, b->mergedCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(b->mergedFirst * sizeof(uint32_t)), 1);
            stats.merged += n;
        } else {
            glBindVertexArray(b->gpu->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            // GL 3.3 and GLES 3.0 have no base instance, so each batch points the model attribute
            // at its own slice of the shared instance buffer.
            for (GLuint i = 0; i < 4; ++i)
                glVertexAttribPointer(kModelLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                      reinterpret_cast<void*>(b->first * sizeof(glm::mat4) + i * sizeof(glm::vec4)));
            if (b->gpu->indexed) glDrawElementsInstanced(GL_TRIANGLES, b->gpu->count, GL_UNSIGNED_INT, nullptr, n);
            else glDrawArraysInstanced(GL_TRIANGLES, 0, b->gpu->count, n);
        }
        ++stats.drawCalls;
        ++stats.batches;
        stats.instances += n;
        stats.triangles += n * b->gpu->count / 3;
        if (softwareGl_ && ++sinceFlush_ >= kSoftwareFlushEvery) {
            glFlush();
            sinceFlush_ = 0;
        }
    }
}

void DrawPasses::Draw(const SceneBatches& frame, const FrameView& view, const Lighting& lighting, RenderStats& stats) {
    // Opaque meshes first, then the sky only where they left the far depth (no shading of sky
    // pixels under the ground), then the shadows over the ground, then see-through materials.
    for (const MeshProgram* p : {&plainMesh_, &mesh_}) {
        glUseProgram(p->id);
        SetFrameUniforms(*p, lighting, view);
    }
    glActiveTexture(GL_TEXTURE0);
    program_ = mesh_.id;

    sinceFlush_ = 0;
    // The engine's meshes turn counter-clockwise about their outward normals in its left-handed
    // world; the view's z flip mirrors that, so on screen a face towards the camera turns clockwise,
    // and a mirrored instance's the other way.
    frontFace_ = GL_CW;
    culling_ = true;
    glFrontFace(frontFace_);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Nearest first, by the centres: what stands on the ground hides the ground's pixels under it
    // from the depth test before they are shaded, instead of shading them twice (a software
    // rasteriser pays for every shaded pixel). The order of opaque draws does not change the picture.
    opaque_.clear();
    seeThrough_.clear();
    for (Batch* b : frame.active()) {
        if (Opaque(*b->material)) opaque_.push_back(b);
        else if (SeeThrough(*b->material)) seeThrough_.push_back(b); // an alpha that is no number: neither
    }
    // Ties keep the scene's order; std::sort, unlike stable_sort, needs no buffer from the heap.
    std::sort(opaque_.begin(), opaque_.end(), [](const Batch* a, const Batch* b) {
        return a->depth < b->depth || (a->depth == b->depth && a->order < b->order);
    });
    DrawBatches(opaque_, view, stats);

    glUseProgram(sky_.id);
    glUniformMatrix3fv(sky_.rayBasis, 1, GL_FALSE, glm::value_ptr(view.rayBasis));
    glUniform2f(sky_.rayScale, view.rayScale.x, view.rayScale.y);
    SetVec3(sky_.topColor, view.skyTop);
    SetVec3(sky_.horizonColor, view.fogColor);
    glUniform1f(sky_.skyHeight, std::max(lighting.skyHeight, 0.01f));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE); // the sky and the shadow discs have one side, the camera's
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    const std::vector<Disc>& discs = frame.discs();
    if (!discs.empty()) {
        glUseProgram(shadow_.id);
        glUniformMatrix4fv(shadow_.view, 1, GL_FALSE, glm::value_ptr(view.view));
        glUniformMatrix4fv(shadow_.projection, 1, GL_FALSE, glm::value_ptr(view.projection));
        glUniform4fv(shadow_.qOffset, 1, glm::value_ptr(frame.worldBend()));
        glUniform1f(shadow_.groundY, lighting.shadowY);
        SetVec3(shadow_.shadowColor, lighting.shadowColor);
        glUniform2f(shadow_.fogRange, view.fogRange.x, view.fogRange.y);
        glBindVertexArray(shadowVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(discs.size()));
        ++stats.drawCalls;
        stats.shadows = static_cast<int>(discs.size());
    }
    program_ = mesh_.id;
    glUseProgram(program_);
    culling_ = false;
    // Farthest first, so each blends over what lies behind it; the depth test still hides them
    // behind opaque meshes. A batch stands at its nearest instance; ties keep the scene's order.
    std::sort(seeThrough_.begin(), seeThrough_.end(), [](const Batch* a, const Batch* b) {
        return a->depth > b->depth || (a->depth == b->depth && a->order < b->order);
    });
    DrawBatches(seeThrough_, view, stats);

    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

} // namespace platform

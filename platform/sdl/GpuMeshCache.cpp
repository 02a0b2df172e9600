#include "platform/sdl/GpuMeshCache.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include "platform/sdl/Gl.h"

#include "platform/sdl/MeshSimplifier.h"

namespace platform {

static_assert(sizeof(eng::Vertex) == 32, "the vertex layout below assumes tightly packed vec3, vec3, vec2");

GpuMeshCache::Entry& GpuMeshCache::Find(const eng::MeshPtr& mesh) {
    auto [it, fresh] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    if (!fresh) return e;
    e.mesh = mesh;
    e.bounds = MeshSlicer::Bounds(*mesh);
    e.centre = (e.bounds.min + e.bounds.max) * 0.5f;
    // Half the box's diagonal, so the sphere encloses the whole box: a 6 x 2 x 3 box has diagonal
    // 7 and radius 3.5.
    e.radius = glm::length(e.bounds.max - e.bounds.min) * 0.5f;
    e.triangles = static_cast<int>((mesh->indices.empty() ? mesh->vertices.size() : mesh->indices.size()) / 3);
    return e;
}

GpuMesh* GpuMeshCache::Copy(Entry& e, SliceCounts slices, int detail, uint64_t frame) {
    // Clamping before the search lets a detail of 5 match the stored copy of detail 2 instead of
    // uploading a duplicate.
    detail = std::clamp(detail, 0, 2);
    for (const auto& c : e.copies)
        if (c->slices == slices && c->detail == detail) {
            c->lastFrame = frame;
            return c.get();
        }
    const eng::Mesh& source = *e.mesh;
    // The as-built copy shares the engine's mesh; the others own newly generated geometry.
    eng::MeshPtr geometry =
        slices.none() && detail == 0 ? e.mesh : std::make_shared<const eng::Mesh>(Geometry(source, slices, detail));
    std::unique_ptr<GpuMesh> g = Upload(*geometry);
    g->geometry = std::move(geometry);
    g->source = &source;
    g->slices = slices;
    g->detail = detail;
    g->lastFrame = frame;
    e.copies.push_back(std::move(g));
    return e.copies.back().get();
}

void GpuMeshCache::Prune(uint64_t frame, uint64_t keepUnused) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& copies = it->second.copies;
        // Walks backwards so that an erase shifts only copies already checked.
        for (size_t i = copies.size(); i-- > 0;)
            if (frame - copies[i]->lastFrame > keepUnused) {
                Release(*copies[i]);
                copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
            }
        it = copies.empty() ? entries_.erase(it) : std::next(it);
    }
}

void GpuMeshCache::Clear() {
    // GpuMesh has no destructor that frees its GL names, so they are released before the entries
    // go.
    for (auto& [mesh, e] : entries_)
        for (auto& c : e.copies) Release(*c);
    entries_.clear();
}

eng::Mesh GpuMeshCache::Geometry(const eng::Mesh& source, SliceCounts slices, int detail) {
    detail = std::clamp(detail, 0, 2);
    if (slices.none() && detail == 0) return source;
    eng::Mesh m = slices.none() ? source : MeshSlicer::Slice(source, slices);
    return detail == 0 ? m : MeshSimplifier::Cluster(m, kCells[detail]);
}

size_t GpuMeshCache::copies() const {
    size_t n = 0;
    for (const auto& [mesh, e] : entries_) n += e.copies.size();
    return n;
}

void PointVertexAttributes() {
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(eng::Vertex, position));
    attribute(1, 3, offsetof(eng::Vertex, normal));
    attribute(2, 2, offsetof(eng::Vertex, uv));
}

void PointIdentityInstance(unsigned buffer) {
    const glm::mat4 identity(1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(identity), glm::value_ptr(identity), GL_STATIC_DRAW);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(GpuMesh::kInstanceLocation + i);
        glVertexAttribPointer(GpuMesh::kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(i * sizeof(glm::vec4)));
        glVertexAttribDivisor(GpuMesh::kInstanceLocation + i, 1);
    }
}

ViewSpaceVertex::ViewSpaceVertex(const glm::mat4& modelView)
    : modelView_(modelView), turn_(modelView),
      invScale2_(1.0f / std::max(glm::dot(turn_[0], turn_[0]), 1e-12f), 1.0f / std::max(glm::dot(turn_[1], turn_[1]), 1e-12f),
                 1.0f / std::max(glm::dot(turn_[2], turn_[2]), 1e-12f)) {}

std::unique_ptr<GpuMesh> GpuMeshCache::Upload(const eng::Mesh& m) {
    auto g = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &g->vao);
    glGenBuffers(1, &g->vertices);
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(eng::Vertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    PointVertexAttributes();
    // A mat4 input takes four locations, one per column, here 3 to 6.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(GpuMesh::kInstanceLocation + i);
        glVertexAttribDivisor(GpuMesh::kInstanceLocation + i, 1);
    }
    g->indexed = !m.indices.empty();
    g->count = static_cast<int>(g->indexed ? m.indices.size() : m.vertices.size());
    if (g->indexed) {
        glGenBuffers(1, &g->indices);
        // The vertex array records this binding, so it must still be bound here.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return g;
}

void GpuMeshCache::Release(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertices);
    if (g.indices) glDeleteBuffers(1, &g.indices);
}

} // namespace platform

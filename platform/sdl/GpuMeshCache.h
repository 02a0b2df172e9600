// GpuMeshCache: the GL copies (vertex array, vertex and index buffers) of the engine's meshes, made
// on first use. Besides the mesh as built, a mesh can have sliced copies for the curved world
// (MeshSlicer: a long mesh under a bent material) and coarse and tiny copies for objects a few
// pixels big (MeshSimplifier). Copies nobody drew for a while are freed. Needs the GL context current for
// every call that makes or frees copies.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Render.h"
#include "platform/sdl/MeshSlicer.h"

namespace platform {

/// One mesh ready to draw. Vertex inputs: 0 position, 1 normal, 2 uv; the instance model matrix
/// takes kInstanceLocation .. +3 (per-instance divisor set; the caller points them at its buffer).
struct GpuMesh {
    static constexpr unsigned kInstanceLocation = 3;
    unsigned vao = 0, vertices = 0, indices = 0;
    int count = 0; // indices, or vertices when not indexed
    bool indexed = true;
    SliceCounts slices;
    int detail = 0; // 0 as built, 1 coarse, 2 tiny (see GpuMeshCache::kCells)
    uint64_t lastFrame = 0;
    const eng::Mesh* source = nullptr; // the mesh as built; its entry keeps it alive as long as this copy
    /// The triangles this copy holds, as uploaded: the mesh as built or the sliced or coarse one. The
    /// renderer transforms them on the CPU when it merges a batch's instances into one draw.
    eng::MeshPtr geometry;
};

/// Points attributes 0-2 (position, normal, uv) of the bound vertex array at the bound buffer of
/// eng::Vertex.
void PointVertexAttributes();
/// Points the bound vertex array's instance matrix at `buffer`, filled with one identity matrix: for
/// geometry whose positions are in view space already (merged instances).
void PointIdentityInstance(unsigned buffer);

/// The mesh vertex shader's sums for one instance (GlShaders.h, kMeshVertex) done on the CPU: drawn
/// with the identity as model-view, a vertex so moved lands and shades where the instance's would.
class ViewSpaceVertex {
public:
    explicit ViewSpaceVertex(const glm::mat4& modelView);
    eng::Vertex operator()(const eng::Vertex& v) const {
        return {glm::vec3(modelView_ * glm::vec4(v.position, 1.0f)), turn_ * (v.normal * invScale2_), v.uv};
    }

private:
    glm::mat4 modelView_;
    glm::mat3 turn_;
    glm::vec3 invScale2_;
};

class GpuMeshCache {
public:
    /// What the renderer needs to know about a mesh before choosing a copy.
    struct Entry {
        eng::MeshPtr mesh; // keeps the key's address from being reused while the entry lives
        MeshBounds bounds;
        eng::Vec3 centre{0.0f};
        float radius = 0.0f; // of the bounding sphere around `centre`
        int triangles = 0;
        std::vector<std::unique_ptr<GpuMesh>> copies;
    };
    /// Cells per axis of the coarse (detail 1) and tiny (detail 2) copies.
    static constexpr int kCells[3] = {0, 4, 2};

    GpuMeshCache() = default;
    ~GpuMeshCache() { Clear(); }
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The entry of `mesh`, made on first use (no GL work). Valid until Prune() or Clear().
    Entry& Find(const eng::MeshPtr& mesh);
    /// The copy of `entry` with these slices and detail (0 as built, 1 coarse, 2 tiny), made on
    /// first use; marks it used in `frame`. Valid until Prune() or Clear() frees it.
    GpuMesh* Copy(Entry& entry, SliceCounts slices, int detail, uint64_t frame);
    /// Frees the copies not used in the last `keepUnused` frames, and entries left with none.
    void Prune(uint64_t frame, uint64_t keepUnused);
    void Clear();
    /// Number of GL copies held.
    size_t copies() const;
    /// The triangles a copy with these slices and detail holds, as Copy() uploads them.
    static eng::Mesh Geometry(const eng::Mesh& source, SliceCounts slices, int detail);

private:
    static std::unique_ptr<GpuMesh> Upload(const eng::Mesh& mesh);
    static void Release(GpuMesh& g);
    std::unordered_map<const eng::Mesh*, Entry> entries_;
};

} // namespace platform

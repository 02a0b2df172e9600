// GpuMeshCache: the GL copies (vertex array, vertex and index buffers) of the engine's meshes, made
// on first use. A mesh drawn long under a bent material gets a sliced copy as well (MeshSlicer), one
// per distinct slice count, so the curved world bends it smoothly. Copies nobody drew for a while
// are freed. Needs the GL context current for every call that makes or frees copies.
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
    int count = 0;        // indices, or vertices when not indexed
    bool indexed = true;
    SliceCounts slices;
    uint64_t lastFrame = 0;
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache() { Clear(); }
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The copy to draw `mesh` with at world scale `scale`; `bent` asks for a sliced copy when the
    /// mesh is longer than `segment` world units along an axis. Marks it used in `frame`. The pointer
    /// stays valid until Prune() or Clear() frees the copy.
    GpuMesh* Get(const eng::MeshPtr& mesh, const eng::Vec3& scale, bool bent, uint64_t frame);
    /// Frees the copies not used in the last `keepUnused` frames.
    void Prune(uint64_t frame, uint64_t keepUnused);
    void Clear();
    /// Number of GL copies held.
    size_t copies() const;

    /// Longest cell of a sliced copy, in world units.
    float segment = 16.0f; // the bend of -0.002 strays under 0.01 units from a straight 16-unit cell

private:
    struct Entry {
        eng::MeshPtr mesh; // keeps the key's address from being reused while the entry lives
        MeshBounds bounds;
        std::vector<std::unique_ptr<GpuMesh>> copies;
    };
    static std::unique_ptr<GpuMesh> Upload(const eng::Mesh& mesh, SliceCounts slices);
    static void Release(GpuMesh& g);
    std::unordered_map<const eng::Mesh*, Entry> entries_;
};

} // namespace platform

// MeshSlicer: cuts a mesh into cells along its local axes so the curved world's vertex-shader bend
// can follow it. The bend moves each vertex by the square of its depth, and a triangle between two
// vertices is straight: a 200-long platform drawn as one scaled cube would tilt instead of curving.
// The GL renderer slices only meshes drawn long under a bent material; everything else is drawn
// as built.
#pragma once
#include <cstdint>

#include "engine/render/Render.h"

namespace platform {

/// Number of equal cells along each local axis of a mesh's bounding box (1 = not cut).
struct SliceCounts {
    int x = 1, y = 1, z = 1;
    bool operator==(const SliceCounts&) const = default;
    bool none() const { return x == 1 && y == 1 && z == 1; }
    /// The counts as one number, for cache keys (each count is at most 255).
    uint32_t key() const {
        return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(z) << 16;
    }
};

struct MeshBounds {
    eng::Vec3 min{0.0f}, max{0.0f};
};

class MeshSlicer {
public:
    /// Largest count per axis: a 1000-unit mesh is still cut into cells of about 16 units.
    static constexpr int kMaxCount = 64;

    static MeshBounds Bounds(const eng::Mesh& mesh);
    /// Counts for a mesh whose local axes stretch to `scale` world units per local unit (signs are
    /// ignored; the GL renderer passes the stretch along the view direction): each axis longer than
    /// `segment` is cut into a power-of-two number of cells (so nearby sizes share one sliced copy)
    /// no longer than `segment`, at most kMaxCount.
    static SliceCounts CountsFor(const MeshBounds& bounds, const eng::Vec3& scale, float segment);
    /// The mesh with every triangle cut by the planes that split its bounding box into `counts`
    /// cells. A cut edge is split at the same point in both triangles that share it, so the bent
    /// surface has no cracks. Positions, normals and uvs are interpolated; the result is indexed.
    static eng::Mesh Slice(const eng::Mesh& mesh, SliceCounts counts);
};

} // namespace platform

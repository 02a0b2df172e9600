// MeshSimplifier: a coarse copy of a mesh for objects that cover only a few pixels. Software GL
// (llvmpipe) pays per triangle on one thread, and a 400-triangle sphere 200 units away is a
// dozen pixels across; its coarse copy has a tenth of the triangles and looks the same there.
#pragma once
#include "engine/render/Render.h"

namespace platform {

class MeshSimplifier {
public:
    /// Vertex clustering: the bounding box is split into `cells` per axis and the vertices of each
    /// cell merge into one at their mean position; triangles with two corners in one cell vanish.
    /// Normals are merged per cell, or per cell and main direction where the cell holds a crease, so
    /// a ball stays smooth and a box keeps its hard edges. Positions are shared by every triangle of
    /// a cell, so the copy has no cracks.
    static eng::Mesh Cluster(const eng::Mesh& mesh, int cells);
};

} // namespace platform

// Coarse copies for far objects: far fewer triangles, the same place and size, and the hard edges
// of boxy shapes kept.
#include <gtest/gtest.h>

#include "engine/render/Meshes.h"
#include "platform/sdl/MeshSimplifier.h"
#include "platform/sdl/MeshSlicer.h"

using platform::MeshSimplifier;

TEST(RenderMeshSimplifier, CoarseSphereHasFewTrianglesAndKeepsItsExtent) {
    const eng::MeshPtr sphere = eng::meshes::Sphere();
    const eng::Mesh coarse = MeshSimplifier::Cluster(*sphere, 4);
    const size_t before = sphere->indices.size() / 3, after = coarse.indices.size() / 3;
    EXPECT_LT(after, before / 3);
    EXPECT_GT(after, 20u);
    const platform::MeshBounds a = platform::MeshSlicer::Bounds(*sphere), b = platform::MeshSlicer::Bounds(coarse);
    for (int axis = 0; axis < 3; ++axis) {
        // Merged points sit inside the original and no deeper than one cell (1/4 of the size).
        EXPECT_GE(b.min[axis], a.min[axis] - 1e-5f);
        EXPECT_LE(b.max[axis], a.max[axis] + 1e-5f);
        EXPECT_GT(b.max[axis] - b.min[axis], (a.max[axis] - a.min[axis]) * 0.5f);
    }
    for (uint32_t i : coarse.indices) ASSERT_LT(i, coarse.vertices.size());
    for (const eng::Vertex& v : coarse.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

TEST(RenderMeshSimplifier, BoxKeepsItsCornersAndFlatFaces) {
    const eng::MeshPtr box = eng::meshes::Box({2, 1, 3});
    const eng::Mesh coarse = MeshSimplifier::Cluster(*box, 4);
    ASSERT_EQ(coarse.indices.size(), box->indices.size());
    for (const eng::Vertex& v : coarse.vertices) {
        EXPECT_NEAR(std::fabs(v.position.x), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(v.position.y), 0.5f, 1e-5f);
        EXPECT_NEAR(std::fabs(v.position.z), 1.5f, 1e-5f);
        // One face's normal, not the average of the three faces meeting at the corner.
        EXPECT_NEAR(std::fabs(v.normal.x) + std::fabs(v.normal.y) + std::fabs(v.normal.z), 1.0f, 1e-5f);
    }
}

// Slicing long meshes for the curved world: the cut surface must stay closed (a crack would show as
// a sparkling seam once the bend moves the vertices) and cover exactly the same area.
#include <cmath>
#include <map>
#include <gtest/gtest.h>

#include "engine/render/Meshes.h"
#include "platform/sdl/MeshSlicer.h"

using platform::MeshSlicer;
using platform::SliceCounts;
using eng::Vec3;

namespace {

std::array<Vec3, 3> Triangle(const eng::Mesh& m, size_t t) {
    return {m.vertices[m.indices[t * 3]].position, m.vertices[m.indices[t * 3 + 1]].position,
            m.vertices[m.indices[t * 3 + 2]].position};
}

float Area(const eng::Mesh& m) {
    float a = 0;
    for (size_t t = 0; t < m.indices.size() / 3; ++t) {
        const auto p = Triangle(m, t);
        a += 0.5f * glm::length(glm::cross(p[1] - p[0], p[2] - p[0]));
    }
    return a;
}

// How often each undirected edge (by exact end positions) is used. A closed surface without cracks
// uses every edge exactly twice; a T-junction leaves edges used once.
std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> EdgeUse(const eng::Mesh& m) {
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> use;
    for (size_t t = 0; t < m.indices.size() / 3; ++t) {
        const auto p = Triangle(m, t);
        for (int k = 0; k < 3; ++k) {
            std::array<float, 3> a{p[k].x, p[k].y, p[k].z}, b{p[(k + 1) % 3].x, p[(k + 1) % 3].y, p[(k + 1) % 3].z};
            if (b < a) std::swap(a, b);
            ++use[{a, b}];
        }
    }
    return use;
}

} // namespace

TEST(RenderMeshSlicer, SlicedBoxStaysClosedKeepsItsAreaAndFitsTheCells) {
    struct Case {
        Vec3 size;
        SliceCounts counts;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 16}}, {{40, 1, 200}, {4, 1, 16}}, {{3, 7, 5}, {2, 4, 8}}, {{1, 1, 1}, {64, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << "x" << c.size.z << " into " << c.counts.x
                                        << "," << c.counts.y << "," << c.counts.z);
        const eng::MeshPtr box = eng::meshes::Box(c.size);
        const eng::Mesh sliced = MeshSlicer::Slice(*box, c.counts);
        EXPECT_NEAR(Area(sliced), Area(*box), Area(*box) * 1e-4f);
        for (const auto& [edge, n] : EdgeUse(sliced)) ASSERT_EQ(n, 2) << "crack or T-junction";

        const int counts[3] = {c.counts.x, c.counts.y, c.counts.z};
        for (size_t t = 0; t < sliced.indices.size() / 3; ++t) {
            const auto p = Triangle(sliced, t);
            for (int axis = 0; axis < 3; ++axis) {
                const float cell = c.size[axis] / static_cast<float>(counts[axis]);
                const float lo = std::min({p[0][axis], p[1][axis], p[2][axis]});
                const float hi = std::max({p[0][axis], p[1][axis], p[2][axis]});
                ASSERT_LE(hi - lo, cell * 1.0001f) << "triangle spans more than one cell";
            }
        }
        for (const eng::Vertex& v : sliced.vertices) {
            // A box face's normal is the same everywhere on it, so a cut point keeps it exactly.
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
            ASSERT_NEAR(std::fabs(v.normal.x) + std::fabs(v.normal.y) + std::fabs(v.normal.z), 1.0f, 1e-5f);
        }
    }
}

TEST(RenderMeshSlicer, CutsAcrossSlantedEdgesMeetExactly) {
    // A tilted box: every edge crosses the planes at a slant, so the two triangles of an edge must
    // compute its cut points in the same order to get the very same floats.
    eng::Mesh tilted = *eng::meshes::Box({3, 2, 9});
    const eng::Quat q = eng::QuatFromEuler({23, 37, 11});
    for (eng::Vertex& v : tilted.vertices) {
        v.position = q * v.position;
        v.normal = q * v.normal;
    }
    const eng::Mesh sliced = MeshSlicer::Slice(tilted, {4, 4, 8});
    EXPECT_GT(sliced.indices.size(), tilted.indices.size() * 8);
    EXPECT_NEAR(Area(sliced), Area(tilted), Area(tilted) * 1e-4f);
    for (const auto& [edge, n] : EdgeUse(sliced)) ASSERT_EQ(n, 2) << "crack or T-junction";
}

TEST(RenderMeshSlicer, CountsGrowWithTheDrawnLengthInPowersOfTwo) {
    const platform::MeshBounds unit{Vec3(-0.5f), Vec3(0.5f)};
    struct Case {
        Vec3 scale;
        float segment;
        SliceCounts expected;
    };
    const Case cases[] = {
        {{1, 1, 1}, 16, {1, 1, 1}},  {{10, 1, 200}, 16, {1, 1, 16}}, {{40, 1, 200}, 16, {4, 1, 16}},
        {{1, 1, 17}, 16, {1, 1, 2}}, {{1, -300, 1}, 16, {1, 32, 1}}, {{1, 1, 5000}, 16, {1, 1, MeshSlicer::kMaxCount}},
        {{1, 1, 200}, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const SliceCounts got = MeshSlicer::CountsFor(unit, c.scale, c.segment);
        EXPECT_EQ(got, c.expected) << c.scale.x << "," << c.scale.y << "," << c.scale.z << " segment " << c.segment
                                   << " -> " << got.x << "," << got.y << "," << got.z;
    }
}

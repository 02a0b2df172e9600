// The renderer culls back faces, so every procedural mesh must be wound one way: seen from outside,
// a triangle's corners run counter-clockwise about its outward normal (cross(b - a, c - a) points
// the way the normals do). A closed shape must also be sealed, or culling shows through its holes.
// The sliced and coarse copies the renderer draws from must keep the winding of what they copy.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Meshes.h"
#include "platform/sdl/MeshSimplifier.h"
#include "platform/sdl/MeshSlicer.h"

using namespace eng;

namespace {

struct Case {
    std::string name;
    MeshPtr mesh;
    bool closed;
};

std::vector<Case> AllMeshes() {
    return {
        {"box", meshes::Box({2, 1, 3}), true},
        {"rounded box", meshes::RoundedBox({2, 1, 3}, 0.3f), true},
        {"sphere", meshes::Sphere(), true},
        {"coarse sphere", meshes::Sphere(2, 6), true},
        {"cylinder", meshes::Cylinder(), true},
        {"open cylinder", meshes::Cylinder(12, false), false},
        {"cone", meshes::Cone(), true},
        {"capsule", meshes::Capsule(3.0f), true},
        {"ring", meshes::TorusArc(1.0f, 0.25f, 360.0f), true},
        {"arch", meshes::TorusArc(1.75f, 0.13f, 180.0f), true},
        {"plane", meshes::Plane({4, 6}), false},
    };
}

Vec3 Corner(const Mesh& m, size_t t, int k) {
    return m.vertices[m.indices.empty() ? t * 3 + static_cast<size_t>(k) : m.indices[t * 3 + static_cast<size_t>(k)]]
        .position;
}
Vec3 CornerNormal(const Mesh& m, size_t t, int k) {
    return m.vertices[m.indices.empty() ? t * 3 + static_cast<size_t>(k) : m.indices[t * 3 + static_cast<size_t>(k)]]
        .normal;
}
size_t Triangles(const Mesh& m) { return (m.indices.empty() ? m.vertices.size() : m.indices.size()) / 3; }

// Triangles whose geometric normal points against their corners' normals.
int WoundAgainstNormals(const Mesh& m) {
    int wrong = 0;
    for (size_t t = 0; t < Triangles(m); ++t) {
        const Vec3 face = glm::cross(Corner(m, t, 1) - Corner(m, t, 0), Corner(m, t, 2) - Corner(m, t, 0));
        if (glm::length(face) < 1e-7f) continue; // a pole's sliver has no side
        const Vec3 normals = CornerNormal(m, t, 0) + CornerNormal(m, t, 1) + CornerNormal(m, t, 2);
        if (glm::dot(face, normals) <= 0.0f) ++wrong;
    }
    return wrong;
}

// Positive when the winding encloses the volume with its normals outside (divergence theorem).
float SignedVolume(const Mesh& m) {
    float v = 0.0f;
    for (size_t t = 0; t < Triangles(m); ++t)
        v += glm::dot(Corner(m, t, 0), glm::cross(Corner(m, t, 1), Corner(m, t, 2))) / 6.0f;
    return v;
}

// Directed edges of the welded surface that are not matched by the same edge run the other way:
// zero for a sealed surface wound one way throughout.
int UnmatchedEdges(const Mesh& m) {
    using Key = std::tuple<long, long, long>;
    const auto key = [](const Vec3& p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t < Triangles(m); ++t) {
        const Key k[3] = {key(Corner(m, t, 0)), key(Corner(m, t, 1)), key(Corner(m, t, 2))};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
        for (int e = 0; e < 3; ++e) ++edges[{k[e], k[(e + 1) % 3]}];
    }
    int unmatched = 0;
    for (const auto& [edge, n] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (n != 1 || back == edges.end() || back->second != 1) ++unmatched;
    }
    return unmatched;
}

TEST(MeshWinding, EveryProceduralMeshIsWoundWithItsOutwardNormals) {
    for (const Case& c : AllMeshes()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WoundAgainstNormals(*c.mesh), 0);
        if (!c.closed) continue;
        EXPECT_GT(SignedVolume(*c.mesh), 0.0f);
        EXPECT_EQ(UnmatchedEdges(*c.mesh), 0) << "holes or faces wound against their neighbours";
    }
}

TEST(MeshWinding, SlicedAndCoarseCopiesKeepTheWinding) {
    for (const Case& c : AllMeshes()) {
        SCOPED_TRACE(c.name);
        const Mesh sliced = platform::MeshSlicer::Slice(*c.mesh, {2, 3, 4});
        EXPECT_EQ(WoundAgainstNormals(sliced), 0);
        const Mesh coarse = platform::MeshSimplifier::Cluster(*c.mesh, 4);
        if (c.closed) {
            EXPECT_GT(SignedVolume(sliced), 0.0f);
            EXPECT_GT(SignedVolume(coarse), 0.0f);
        }
    }
}

} // namespace

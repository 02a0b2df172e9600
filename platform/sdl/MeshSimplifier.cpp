#include "platform/sdl/MeshSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/sdl/MeshSlicer.h"

namespace platform {
namespace {

// One of six main directions (+x, -x, +y, ...) of a normal.
uint32_t Direction(const eng::Vec3& n) {
    const eng::Vec3 a = glm::abs(n);
    if (a.x >= a.y && a.x >= a.z) return n.x >= 0 ? 0u : 1u;
    if (a.y >= a.z) return n.y >= 0 ? 2u : 3u;
    return n.z >= 0 ? 4u : 5u;
}

} // namespace

eng::Mesh MeshSimplifier::Cluster(const eng::Mesh& mesh, int cells) {
    eng::Mesh out;
    out.name = mesh.name + ":coarse";
    if (mesh.vertices.empty() || cells < 1) return out;
    const MeshBounds b = MeshSlicer::Bounds(mesh);
    const eng::Vec3 extent = b.max - b.min;
    const auto n = static_cast<uint32_t>(cells);
    const auto cellOf = [&](const eng::Vec3& p) {
        uint32_t index = 0;
        for (int axis = 2; axis >= 0; --axis) {
            const float t = extent[axis] > 0 ? (p[axis] - b.min[axis]) / extent[axis] : 0.0f;
            index = index * n + std::min(static_cast<uint32_t>(std::max(t, 0.0f) * static_cast<float>(n)), n - 1);
        }
        return index;
    };

    // Mean position per cell. A cell whose normals all lie near their mean is a smooth patch and
    // gets one vertex; a cell holding a crease (a box corner) gets one vertex per main direction of
    // its normals, so the faces meeting there stay flat.
    const size_t cellCount = static_cast<size_t>(n) * n * n;
    std::vector<eng::Vec3> positionSum(cellCount, eng::Vec3(0)), normalSum(cellCount, eng::Vec3(0));
    std::vector<int> count(cellCount, 0);
    std::vector<uint32_t> cellOfVertex(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const uint32_t cell = cellOf(mesh.vertices[i].position);
        cellOfVertex[i] = cell;
        positionSum[cell] += mesh.vertices[i].position;
        normalSum[cell] += mesh.vertices[i].normal;
        ++count[cell];
    }
    std::vector<bool> crease(cellCount, false);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const uint32_t cell = cellOfVertex[i];
        const float len = glm::length(normalSum[cell]);
        if (len < 1e-6f || glm::dot(mesh.vertices[i].normal, normalSum[cell] / len) < 0.7f) crease[cell] = true;
    }

    std::unordered_map<uint32_t, uint32_t> slotOf; // cell * 6 + direction -> output vertex
    std::vector<uint32_t> slotOfVertex(mesh.vertices.size());
    std::vector<float> merged; // source vertices per output vertex
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const eng::Vertex& v = mesh.vertices[i];
        const uint32_t cell = cellOfVertex[i];
        const uint32_t key = cell * 6 + (crease[cell] ? Direction(v.normal) : 0u);
        auto [it, fresh] = slotOf.try_emplace(key, static_cast<uint32_t>(out.vertices.size()));
        if (fresh) {
            out.vertices.push_back({positionSum[cell] / static_cast<float>(count[cell]), eng::Vec3(0), eng::Vec2(0)});
            merged.push_back(0.0f);
        }
        out.vertices[it->second].normal += v.normal;
        out.vertices[it->second].uv += v.uv;
        merged[it->second] += 1.0f;
        slotOfVertex[i] = it->second;
    }
    for (size_t slot = 0; slot < out.vertices.size(); ++slot) {
        eng::Vertex& v = out.vertices[slot];
        v.uv /= merged[slot];
        const float len = glm::length(v.normal);
        v.normal = len > 0 ? v.normal / len : eng::Vec3(0, 1, 0);
    }

    const bool indexed = !mesh.indices.empty();
    std::unordered_set<uint64_t> kept;
    const size_t corners = indexed ? mesh.indices.size() : mesh.vertices.size();
    for (size_t t = 0; t + 2 < corners; t += 3) {
        uint32_t src[3];
        for (size_t k = 0; k < 3; ++k) src[k] = indexed ? mesh.indices[t + k] : static_cast<uint32_t>(t + k);
        const uint32_t c0 = cellOfVertex[src[0]], c1 = cellOfVertex[src[1]], c2 = cellOfVertex[src[2]];
        if (c0 == c1 || c1 == c2 || c0 == c2) continue;
        // Many source triangles collapse onto the same corners; keep one. The key is the sorted
        // output vertices, so the two sides of a thin plate (same cells, opposite normals) stay.
        std::array<uint32_t, 3> key = {slotOfVertex[src[0]], slotOfVertex[src[1]], slotOfVertex[src[2]]};
        std::sort(key.begin(), key.end());
        if (!kept.insert(static_cast<uint64_t>(key[0]) << 42 | static_cast<uint64_t>(key[1]) << 21 | key[2]).second)
            continue;
        for (uint32_t s : src) out.indices.push_back(slotOfVertex[s]);
    }
    return out;
}

} // namespace platform

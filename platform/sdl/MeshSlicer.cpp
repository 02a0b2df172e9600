#include "platform/sdl/MeshSlicer.h"

#include <array>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// A vertex of a triangle being clipped, and which corners of the triangle it came from: one bit for
// a corner, two for a point on the edge between two corners.
struct ClipVertex {
    eng::Vertex v;
    uint8_t corners;
};
using Polygon = std::array<ClipVertex, 8>; // a triangle clipped by two parallel planes has at most 5

bool PositionLess(const eng::Vec3& a, const eng::Vec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// The point where edge a-b meets the plane `axis` = c. Computed from the edge's ends in a fixed
// order, so both triangles sharing the edge get the very same point.
eng::Vertex Cut(const eng::Vertex& a, const eng::Vertex& b, int axis, float c) {
    const bool swap = PositionLess(b.position, a.position);
    const eng::Vertex& p = swap ? b : a;
    const eng::Vertex& q = swap ? a : b;
    const float t = (c - p.position[axis]) / (q.position[axis] - p.position[axis]);
    eng::Vertex r{glm::mix(p.position, q.position, t), glm::mix(p.normal, q.normal, t), glm::mix(p.uv, q.uv, t)};
    r.position[axis] = c;
    return r;
}

// Keeps the part of `in` on one side of the plane (above = keep values >= c).
int Clip(const Polygon& in, int n, const std::array<eng::Vertex, 3>& tri, int axis, float c, bool above, Polygon& out) {
    int m = 0;
    const auto inside = [&](const ClipVertex& cv) {
        return above ? cv.v.position[axis] >= c : cv.v.position[axis] <= c;
    };
    for (int i = 0; i < n; ++i) {
        const ClipVertex& cur = in[static_cast<size_t>(i)];
        const ClipVertex& next = in[static_cast<size_t>((i + 1) % n)];
        const bool curIn = inside(cur), nextIn = inside(next);
        if (curIn) out[static_cast<size_t>(m++)] = cur;
        if (curIn == nextIn) continue;
        // Parallel planes never cross an earlier cut line, so the segment lies on one triangle edge.
        const uint8_t edge = cur.corners | next.corners;
        int ends[2] = {0, 0}, k = 0;
        for (int corner = 0; corner < 3 && k < 2; ++corner)
            if (edge & (1u << corner)) ends[k++] = corner;
        const eng::Vertex v = k == 2 && edge != 7
                                  ? Cut(tri[static_cast<size_t>(ends[0])], tri[static_cast<size_t>(ends[1])], axis, c)
                                  : Cut(cur.v, next.v, axis, c);
        out[static_cast<size_t>(m++)] = {v, edge};
    }
    return m;
}

void Emit(const Polygon& poly, int n, eng::Mesh& out) {
    // Skip repeated points (a corner lying on a plane) so no zero-area triangles are made.
    std::array<const eng::Vertex*, 8> pts{};
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const eng::Vertex& v = poly[static_cast<size_t>(i)].v;
        if (m > 0 && pts[static_cast<size_t>(m - 1)]->position == v.position) continue;
        pts[static_cast<size_t>(m++)] = &v;
    }
    if (m > 1 && pts[0]->position == pts[static_cast<size_t>(m - 1)]->position) --m;
    if (m < 3) return;
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (int i = 0; i < m; ++i) out.vertices.push_back(*pts[static_cast<size_t>(i)]);
    for (int i = 1; i + 1 < m; ++i)
        for (uint32_t idx : {base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i + 1)})
            out.indices.push_back(idx);
}

// One pass: every triangle of `in` cut by the planes lo + k * step, k = 1 .. count-1, on one axis.
eng::Mesh SliceAxis(const eng::Mesh& in, int axis, float lo, float step, int count) {
    eng::Mesh out;
    out.name = in.name;
    const size_t triangles = in.indices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        const std::array<eng::Vertex, 3> tri = {in.vertices[in.indices[t * 3]], in.vertices[in.indices[t * 3 + 1]],
                                                in.vertices[in.indices[t * 3 + 2]]};
        float tmin = tri[0].position[axis], tmax = tmin;
        for (const eng::Vertex& v : tri) {
            tmin = std::min(tmin, v.position[axis]);
            tmax = std::max(tmax, v.position[axis]);
        }
        const Polygon whole = {ClipVertex{tri[0], 1}, ClipVertex{tri[1], 2}, ClipVertex{tri[2], 4}};
        // Cells k whose planes cross the triangle's extent; the planes are computed the same way for
        // every triangle so neighbours cut at identical values.
        int first = static_cast<int>(std::floor((tmin - lo) / step)),
            last = static_cast<int>(std::floor((tmax - lo) / step));
        first = std::clamp(first, 0, count - 1);
        last = std::clamp(last, 0, count - 1);
        if (first == last) {
            Emit(whole, 3, out);
            continue;
        }
        for (int k = first; k <= last; ++k) {
            Polygon a{}, b{};
            int n = 3;
            const Polygon* cur = &whole;
            if (k > first) {
                n = Clip(*cur, n, tri, axis, lo + step * static_cast<float>(k), true, a);
                cur = &a;
            }
            if (k < last && n > 0) {
                n = Clip(*cur, n, tri, axis, lo + step * static_cast<float>(k + 1), false, b);
                cur = &b;
            }
            Emit(*cur, n, out);
        }
    }
    return out;
}

int PowerOfTwoAtLeast(float v) {
    int n = 1;
    while (static_cast<float>(n) < v && n < MeshSlicer::kMaxCount) n *= 2;
    return n;
}

} // namespace

MeshBounds MeshSlicer::Bounds(const eng::Mesh& mesh) {
    if (mesh.vertices.empty()) return {};
    MeshBounds b{mesh.vertices[0].position, mesh.vertices[0].position};
    for (const eng::Vertex& v : mesh.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

SliceCounts MeshSlicer::CountsFor(const MeshBounds& bounds, const eng::Vec3& scale, float segment) {
    if (!(segment > 0.0f)) return {};
    const eng::Vec3 extent = (bounds.max - bounds.min) * glm::abs(scale);
    const auto count = [segment](float e) { return e > segment ? PowerOfTwoAtLeast(e / segment) : 1; };
    return {count(extent.x), count(extent.y), count(extent.z)};
}

eng::Mesh MeshSlicer::Slice(const eng::Mesh& mesh, SliceCounts counts) {
    eng::Mesh out = mesh;
    if (out.indices.empty())
        for (uint32_t i = 0; i < out.vertices.size(); ++i) out.indices.push_back(i);
    const MeshBounds b = Bounds(mesh);
    const int n[3] = {counts.x, counts.y, counts.z};
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = b.max[axis] - b.min[axis];
        if (n[axis] <= 1 || !(extent > 0.0f)) continue;
        out = SliceAxis(out, axis, b.min[axis], extent / static_cast<float>(n[axis]), n[axis]);
    }
    return out;
}

} // namespace platform

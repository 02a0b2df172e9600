#include "engine/render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace eng::meshes {
namespace {
constexpr float kPi = 3.14159265358979f;

// A cache key formatted on the stack: asking again for a mesh already made allocates nothing, so
// models built mid-run cost no mesh work.
struct Key {
    char text[96];
    size_t size = 0;
    std::string_view view() const { return {text, size}; }
};
template <class... A> Key MakeKey(fmt::format_string<A...> format, A&&... args) {
    Key k;
    const auto r = fmt::format_to_n(k.text, sizeof k.text, format, std::forward<A>(args)...);
    k.size = std::min(r.size, sizeof k.text);
    return k;
}

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Make> MeshPtr Cached(const Key& key, Make make) {
    static std::mutex mutex;
    static std::unordered_map<std::string, MeshPtr, KeyHash, std::equal_to<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key.view()); it != cache.end()) return it->second;
    auto m = std::make_shared<Mesh>(make());
    m->name = std::string(key.view());
    cache.emplace(m->name, m);
    return m;
}

// Every mesh is wound one way, because the renderer culls back faces: seen from outside, a
// triangle's corners run counter-clockwise about its outward normal, cross(b - a, c - a) pointing
// the way the normal does.

// The corners a, b, c, d run counter-clockwise about `n`.
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvScale = Vec2(1)) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {uvScale.x, 0}});
    m.vertices.push_back({c, n, {uvScale.x, uvScale.y}});
    m.vertices.push_back({d, n, {0, uvScale.y}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Generic grid surface: pos(u, v) and normal(u, v) for u in [0,1] (columns), v in [0,1] (rows).
// The normal must lie on the side of cross(d pos / dv, d pos / du), as it does for every surface
// of revolution here (u runs around, v from top to bottom).
template <class P, class N> void Grid(Mesh& m, int cols, int rows, P pos, N normal) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
            m.vertices.push_back({pos(u, v), normal(u, v), {u, v}});
        }
    const auto stride = static_cast<uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            for (uint32_t i : {i0, i1, i2, i1, i3, i2}) m.indices.push_back(i);
        }
}
} // namespace

MeshPtr Box(Vec3 s) {
    return Cached(MakeKey("box:{:.3f},{:.3f},{:.3f}", s.x, s.y, s.z), [s] {
        Mesh m;
        const Vec3 h = s * 0.5f;
        Quad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
        Quad(m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
        Quad(m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
        Quad(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
        Quad(m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
        Quad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
        return m;
    });
}

MeshPtr RoundedBox(Vec3 s, float radius, int seg) {
    radius = std::min(radius, 0.5f * std::min({s.x, s.y, s.z}));
    return Cached(MakeKey("rbox:{:.3f},{:.3f},{:.3f},{:.3f},{}", s.x, s.y, s.z, radius, seg), [=] {
        // A sphere of `radius` split into octants and pushed out to the box's inner corners.
        Mesh m;
        const Vec3 inner = s * 0.5f - Vec3(radius);
        const int rings = std::max(2, seg * 2), sectors = std::max(4, seg * 4);
        Grid(m, sectors * 2, rings * 2,
             [&](float u, float v) {
                 const float th = u * 2 * kPi, ph = v * kPi;
                 // sin(pi) is a hair below zero in floats, which would scatter the bottom pole over
                 // four inner corners and tear slivers across the bottom face: the poles are exact.
                 const Vec3 n = v == 0.0f || v == 1.0f ? Vec3(0, v == 0.0f ? 1.0f : -1.0f, 0)
                                                       : Vec3(std::sin(ph) * std::cos(th), std::cos(ph), std::sin(ph) * std::sin(th));
                 const Vec3 c(n.x >= 0 ? inner.x : -inner.x, n.y >= 0 ? inner.y : -inner.y, n.z >= 0 ? inner.z : -inner.z);
                 return c + n * radius;
             },
             [&](float u, float v) {
                 const float th = u * 2 * kPi, ph = v * kPi;
                 return Vec3(std::sin(ph) * std::cos(th), std::cos(ph), std::sin(ph) * std::sin(th));
             });
        return m;
    });
}

MeshPtr Sphere(int rings, int sectors) {
    return Cached(MakeKey("sphere:{},{}", rings, sectors), [=] {
        Mesh m;
        auto n = [](float u, float v) {
            const float th = u * 2 * kPi, ph = v * kPi;
            return Vec3(std::sin(ph) * std::cos(th), std::cos(ph), std::sin(ph) * std::sin(th));
        };
        Grid(m, sectors, rings, [&](float u, float v) { return n(u, v) * 0.5f; }, n);
        return m;
    });
}

MeshPtr Cylinder(int sectors, bool capped) {
    return Cached(MakeKey("cylinder:{},{}", sectors, capped), [=] {
        Mesh m;
        Grid(m, sectors, 1,
             [](float u, float v) { return Vec3(0.5f * std::cos(u * 2 * kPi), 0.5f - v, 0.5f * std::sin(u * 2 * kPi)); },
             [](float u, float) { return Vec3(std::cos(u * 2 * kPi), 0, std::sin(u * 2 * kPi)); });
        if (capped)
            for (float y : {0.5f, -0.5f}) {
                const auto centre = static_cast<uint32_t>(m.vertices.size());
                const Vec3 nrm(0, y > 0 ? 1.0f : -1.0f, 0);
                m.vertices.push_back({{0, y, 0}, nrm, {0.5f, 0.5f}});
                for (int i = 0; i <= sectors; ++i) {
                    const float a = static_cast<float>(i) / sectors * 2 * kPi;
                    m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, nrm, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
                }
                for (int i = 0; i < sectors; ++i) {
                    const uint32_t a = centre + 1 + static_cast<uint32_t>(i), b = a + 1;
                    if (y > 0) m.indices.insert(m.indices.end(), {centre, b, a});
                    else m.indices.insert(m.indices.end(), {centre, a, b});
                }
            }
        return m;
    });
}

MeshPtr Cone(int sectors) {
    return Cached(MakeKey("cone:{}", sectors), [=] {
        Mesh m;
        const float slope = 0.5f / std::sqrt(1.25f);
        Grid(m, sectors, 1,
             [](float u, float v) {
                 const float r = 0.5f * v;
                 return Vec3(r * std::cos(u * 2 * kPi), 0.5f - v, r * std::sin(u * 2 * kPi));
             },
             [=](float u, float) { return glm::normalize(Vec3(std::cos(u * 2 * kPi), slope, std::sin(u * 2 * kPi))); });
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, -0.5f, 0}, {0, -1, 0}, {0.5f, 0.5f}});
        for (int i = 0; i <= sectors; ++i) {
            const float a = static_cast<float>(i) / sectors * 2 * kPi;
            m.vertices.push_back({{0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)}, {0, -1, 0}, {0, 0}});
        }
        for (int i = 0; i < sectors; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
        }
        return m;
    });
}

MeshPtr Capsule(float height, int rings, int sectors) {
    height = std::max(1.0f, height);
    return Cached(MakeKey("capsule:{:.3f},{},{}", height, rings, sectors), [=] {
        Mesh m;
        const float half = (height - 1.0f) * 0.5f;
        auto n = [](float u, float v) {
            const float th = u * 2 * kPi, ph = v * kPi;
            return Vec3(std::sin(ph) * std::cos(th), std::cos(ph), std::sin(ph) * std::sin(th));
        };
        Grid(m, sectors, rings * 2,
             [&](float u, float v) {
                 const Vec3 p = n(u, v) * 0.5f;
                 return p + Vec3(0, v < 0.5f ? half : -half, 0);
             },
             n);
        return m;
    });
}

MeshPtr TorusArc(float major, float minor, float arcDegrees, int segments, int sides) {
    return Cached(MakeKey("torus:{:.3f},{:.3f},{:.1f},{},{}", major, minor, arcDegrees, segments, sides), [=] {
        Mesh m;
        const float arc = arcDegrees * kPi / 180.0f;
        Grid(m, segments, sides,
             [&](float u, float v) {
                 const float a = u * arc, b = v * 2 * kPi;
                 const Vec3 centre(major * std::cos(a), major * std::sin(a), 0);
                 const Vec3 out(std::cos(a), std::sin(a), 0);
                 return centre + (out * std::cos(b) + Vec3(0, 0, 1) * std::sin(b)) * minor;
             },
             [&](float u, float v) {
                 const float a = u * arc, b = v * 2 * kPi;
                 return Vec3(std::cos(a), std::sin(a), 0) * std::cos(b) + Vec3(0, 0, 1) * std::sin(b);
             });
        // An arc short of a full ring is sealed at both ends, or the open tube shows its inside
        // (or, with back faces culled, nothing) where a player looks into it.
        if (arcDegrees < 360.0f)
            for (const float a : {0.0f, arc}) {
                const Vec3 out(std::cos(a), std::sin(a), 0);
                const Vec3 along(-std::sin(a), std::cos(a), 0); // the way the arc runs at `a`
                const Vec3 n = a == 0.0f ? -along : along;
                const auto centre = static_cast<uint32_t>(m.vertices.size());
                m.vertices.push_back({out * major, n, {0.5f, 0.5f}});
                for (int i = 0; i <= sides; ++i) {
                    const float b = static_cast<float>(i) / static_cast<float>(sides) * 2 * kPi;
                    const Vec2 uv(0.5f + 0.5f * std::cos(b), 0.5f + 0.5f * std::sin(b));
                    m.vertices.push_back({out * major + (out * std::cos(b) + Vec3(0, 0, 1) * std::sin(b)) * minor, n, uv});
                }
                for (int i = 0; i < sides; ++i) {
                    const uint32_t p = centre + 1 + static_cast<uint32_t>(i), q = p + 1;
                    const Vec3 face = glm::cross(m.vertices[p].position - m.vertices[centre].position,
                                                 m.vertices[q].position - m.vertices[centre].position);
                    if (glm::dot(face, n) > 0) m.indices.insert(m.indices.end(), {centre, p, q});
                    else m.indices.insert(m.indices.end(), {centre, q, p});
                }
            }
        return m;
    });
}

MeshPtr Plane(Vec2 size, Vec2 uvRepeat) {
    return Cached(MakeKey("plane:{:.3f},{:.3f},{:.3f},{:.3f}", size.x, size.y, uvRepeat.x, uvRepeat.y), [=] {
        Mesh m;
        const float hx = size.x * 0.5f, hz = size.y * 0.5f;
        Quad(m, {-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}, {0, 1, 0}, uvRepeat);
        // Quad() winds a-b-c for +z faces; flip so the plane faces +y when seen from above.
        const size_t n = m.indices.size();
        std::swap(m.indices[n - 6 + 1], m.indices[n - 6 + 2]);
        std::swap(m.indices[n - 3 + 1], m.indices[n - 3 + 2]);
        return m;
    });
}

} // namespace eng::meshes

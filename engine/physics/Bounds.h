// Bounds: an axis-aligned box in world space. Colliders report their shapes as one of these, the
// trigger pass and the character controller work on them, and a ray is tested against them.
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace eng {

struct Bounds {
    /// Lowest corner; every component at most the matching one of `max`.
    Vec3 min{0.0f};
    /// Highest corner.
    Vec3 max{0.0f};

    /// The box centred on `c` reaching `e` along each axis (e is taken as absolute).
    static Bounds FromCenterExtents(const Vec3& c, const Vec3& e) {
        const Vec3 a = glm::abs(e);
        return {c - a, c + a};
    }

    /// Middle of the box.
    Vec3 center() const { return (min + max) * 0.5f; }
    /// Half the size along each axis.
    Vec3 extents() const { return (max - min) * 0.5f; }
    /// Full edge lengths.
    Vec3 size() const { return max - min; }

    /// Touching counts as intersecting.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    /// A point on the surface counts as inside.
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    /// The box grown by `e` on every side.
    Bounds Expanded(const Vec3& e) const { return {min - e, max + e}; }
    /// The box moved by `d`.
    Bounds Translated(const Vec3& d) const { return {min + d, max + d}; }
    /// The smallest box holding both.
    Bounds Union(const Bounds& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

/// Half extents of the world AABB of a box with half extents `e` turned by `q`.
inline Vec3 RotatedExtents(const Quat& q, const Vec3& e) {
    const glm::mat3 m = glm::mat3_cast(q);
    Vec3 out(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i] += std::fabs(m[j][i]) * std::fabs(e[j]);
    return out;
}

/// Where the segment p0 -> p0 + d first meets `b`, as a fraction in [tMin, tMax] of d, written to
/// `tEnter` with the axis of the face it enters through (-1 when it starts inside). False on a miss.
inline bool SegmentHitsBounds(const Vec3& p0, const Vec3& d, float tMin, float tMax, const Bounds& b,
                              float& tEnter, int& enterAxis) {
    enterAxis = -1;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (p0[a] < b.min[a] || p0[a] > b.max[a]) return false;
            continue;
        }
        const float inv = 1.0f / d[a];
        float t1 = (b.min[a] - p0[a]) * inv;
        float t2 = (b.max[a] - p0[a]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tMin) {
            tMin = t1;
            enterAxis = a;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    tEnter = tMin;
    return true;
}

} // namespace eng

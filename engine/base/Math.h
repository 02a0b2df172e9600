// Small math for the engine and game: glm types under short names and the few helpers the game needs.
#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

/// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
inline Quat QuatFromEuler(const Vec3& deg) {
    const Quat qx = glm::angleAxis(deg.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(deg.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(deg.z * kDeg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

/// Euler angles in degrees (0..360) of a rotation made by QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

/// Moves `current` toward `target` by at most `maxDelta`, landing exactly on it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

/// Unsigned angle in degrees (0..180) between two 2D vectors; 0 when either is zero.
inline float Angle(const Vec2& a, const Vec2& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

} // namespace eng

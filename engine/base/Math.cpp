#include "engine/base/Math.h"

namespace eng {

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of qy * qx * qz: pitch from the rotated forward axis, then yaw and roll.
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float x, y, z;
    if (std::fabs(sinX) >= 0.9999f) {
        x = std::copysign(90.0f, sinX);
        y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        z = 0.0f;
    } else {
        x = std::asin(sinX) * kRad2Deg;
        y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    auto wrap = [](float a) { a = std::fmod(a, 360.0f); return a < 0 ? a + 360.0f : a; };
    return {wrap(x), wrap(y), wrap(z)};
}

} // namespace eng

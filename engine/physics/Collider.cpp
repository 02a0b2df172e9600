#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/physics/Physics.h"

namespace eng {

void Collider::OnEnable() { Physics::Register(*this); }
void Collider::OnDisable() { Physics::Unregister(*this); }
void Collider::OnDestroy() { Physics::Unregister(*this); }

namespace {
// Compared bit for bit: the same bits in give the same box out, and a change that compares equal
// as floats but not as bits (0 and -0) merely costs a fresh box.
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
} // namespace

Bounds Collider::cachedBounds() const {
    const std::span<const std::byte> shape = ShapeMemory();
    if (shape.empty() || shape.size() > kShapeBytes) return bounds();
    Transform& t = gameObject().transform();
    if (cache_.kept && t.poseStamp() == cache_.poseStamp && std::memcmp(shape.data(), cache_.shape.data(), shape.size()) == 0 &&
        SameBits(center, cache_.center))
        return cache_.box;
    // The watch starts before the box is read, so a change from here on shows in the stamp.
    cache_.poseStamp = t.WatchPose();
    cache_.box = bounds();
    std::memcpy(cache_.shape.data(), shape.data(), shape.size());
    cache_.center = center;
    cache_.kept = true;
    return cache_.box;
}

} // namespace eng

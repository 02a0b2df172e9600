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
    std::array<float, kShapeNumbers> shape{};
    if (!ShapeNumbers(shape)) return bounds();
    if (cache_.depth > 0 && SameBits(shape, cache_.shape) && SameBits(center, cache_.center)) {
        size_t d = 0;
        const Transform* t = &transform();
        for (; t && d < cache_.depth; t = t->parent(), ++d) {
            const Link& l = cache_.links[d];
            if (!SameBits(t->localPosition, l.position) || !SameBits(t->localRotation, l.rotation) ||
                !SameBits(t->localScale, l.scale))
                break;
        }
        if (!t && d == cache_.depth) return cache_.box;
    }
    cache_.depth = 0;
    const Bounds box = bounds();
    size_t d = 0;
    const Transform* t = &transform();
    for (; t && d < kChainLinks; t = t->parent(), ++d)
        cache_.links[d] = {t->localPosition, t->localRotation, t->localScale};
    if (t) return box; // too deep to keep
    cache_.shape = shape;
    cache_.center = center;
    cache_.box = box;
    cache_.depth = static_cast<uint8_t>(d);
    return box;
}

} // namespace eng

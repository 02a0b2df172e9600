#include "engine/FloatingOrigin.h"

#include "engine/anim/Tween.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace eng {
namespace {

bool IsGroup(const GameObject& g) { return g.GetComponent<OriginGroup>() != nullptr; }

// True when `t` and everything above it are groups (or there is nothing): the shift reaches the
// children of such a chain directly.
bool GroupChain(const Transform* t) {
    for (; t; t = t->parent())
        if (!IsGroup(t->gameObject())) return false;
    return true;
}

// The change of `g`'s local position that carries it by `offset` in the world, when the shift
// moves `g` itself; zero when `g` stays (a group) or rides along with a parent that moves.
Vec3 OwnShift(const GameObject& g, const Vec3& offset) {
    const Transform* parent = g.transform().parent();
    if (IsGroup(g) || !GroupChain(parent)) return Vec3(0.0f);
    if (!parent) return offset;
    // A group turned or scaled sees the world offset in its own frame. Unturned and unscaled it is
    // the offset itself, bit for bit.
    return (glm::inverse(parent->rotation()) * offset) / parent->lossyScale();
}

// From a root down through groups to the first object that is not one: that object moves, and
// everything under it rides along without being visited (the pools' waiting members included).
void ShiftTree(Transform& t, const Vec3& offset) {
    const Vec3 own = OwnShift(t.gameObject(), offset);
    if (own != Vec3(0.0f)) {
        t.SetLocalPosition(t.localPosition() + own);
        return;
    }
    for (Transform* c : t.children())
        if (c->IsAlive()) ShiftTree(*c, offset);
}

} // namespace

void FloatingOrigin::Shift(const Vec3& offset) {
    if (offset == Vec3(0.0f)) return;
    SceneManager::ForEachObject([&offset](GameObject& g) {
        if (!g.transform().parent()) ShiftTree(g.transform(), offset);
    });
    Physics::CarryControllers(offset);
    Tweens::ShiftPositions(offset, [&offset](const GameObject& g) { return OwnShift(g, offset); });
}

} // namespace eng

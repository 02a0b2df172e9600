/*
 * Derives world values by recursing through the parents, and turns world setters into local writes
 * that end in PoseChanged. A point is scaled, rotated and then moved at each level going up; the
 * inverse starts at the root and undoes these steps in reverse order. SetParent changes the links
 * first and then recomputes the local values against the new parent.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace eng {

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 Transform::TransformPoint(const Vec3& local) const {
    const Vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 d = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A flattened axis has no inverse, so it maps to 0 instead of infinity; a scale of 2 gives
    // 0.5.
    auto safe = [](float s) { return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s; };
    return d * Vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

void Transform::SetPosition(const Vec3& world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

void Transform::SetRotation(const Quat& world) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world); }

uint32_t Transform::WatchPose() {
    // Up to the first ancestor already watched: everything above it is watched too.
    for (Transform* t = this; t && !t->watched_; t = t->parent_) t->watched_ = true;
    return poseStamp_;
}

// Each watched transform's stamp moves once per watch: a stamp of 4 becomes 5, and further writes
// leave it at 5 until WatchPose is called again.
void Transform::Unwatch() {
    watched_ = false;
    ++poseStamp_;
    // Only watched children can have watched descendants.
    for (Transform* c : children_)
        if (c->watched_) c->Unwatch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return; // refuse cycles
    // The world pose must be read before parent_ changes, as these getters walk the current
    // parents.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // Under a new parent the world pose is another one, and a watch held here may no longer be
    // backed by watches above.
    PoseChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent scale of 3 gives local 2; under a parent scale near zero
        // the world value is stored undivided.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Called last, so the hook sees the final links and pose.
    gameObject_->OnParentChanged();
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->IsAlive() && c->gameObject().name == name) return c;
    return nullptr;
}

void Transform::DetachDestroyed() {
    if (parent_) std::erase(parent_->children_, this);
    PoseChanged();
    parent_ = nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

} // namespace eng

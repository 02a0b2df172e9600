// Transform: position, rotation and scale of a GameObject relative to its parent.
//
// Local values are stored; world values are derived on request by walking up the parents (the
// hierarchies here are shallow). Every GameObject owns exactly one Transform.
//
// Local values are written only through the setters, so that a transform can tell whoever keeps
// something derived from its world pose (a collider's world box) that the pose may have moved:
// WatchPose() hands out a stamp, and poseStamp() differs from it once this transform or any of its
// ancestors has been written, turned or re-parented since. A write costs nothing beyond the store
// while nobody watches the transform (or anything below it).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Object.h"

namespace eng {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    GameObject& gameObject() const { return *gameObject_; }

    /// Local values, relative to the parent (world values for a root).
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        PoseChanged();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        PoseChanged();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        PoseChanged();
    }

    /// World position, rotation and scale (scale ignores skew from rotated non-uniform parents).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    /// Euler angles in degrees.
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(QuatFromEuler(deg)); }
    void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(QuatFromEuler(deg)); }

    /// Local point or direction to world.
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 forward() const { return TransformDirection({0, 0, 1}); }

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    /// Direct child with exactly this name (alive), or nullptr.
    Transform* Find(std::string_view name) const;
    Transform* root();
    /// Engine-internal: unlinks a destroyed transform from its parent without any hooks.
    void DetachDestroyed();

    /// Engine-internal: starts watching the world pose and returns the stamp it has now; until
    /// poseStamp() differs from it, the world position, rotation and scale are what they were.
    uint32_t WatchPose();
    /// Engine-internal: the current stamp (see WatchPose); where it lives stays fixed.
    const uint32_t& poseStamp() const { return poseStamp_; }

private:
    friend class GameObject;
    // A watched transform's stamp moves on at the first change after the watch and the watch ends
    // (later writes cost nothing). Watching a transform watches its ancestors too, so a change
    // that reaches an unwatched transform stops there: nothing below it is watched.
    void PoseChanged() {
        if (watched_) Unwatch();
    }
    void Unwatch();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    uint32_t poseStamp_ = 0;
    bool watched_ = false;
    std::vector<Transform*> children_;
};

} // namespace eng

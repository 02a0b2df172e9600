// Transform: position, rotation and scale of a GameObject relative to its parent.
//
// Local values are stored; world values are derived on request by walking up the parents (the
// hierarchies here are shallow). Every GameObject owns exactly one Transform.
#pragma once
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
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    /// World position, rotation and scale (scale ignores skew from rotated non-uniform parents).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    /// Euler angles in degrees.
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(QuatFromEuler(deg)); }
    void SetLocalEulerAngles(const Vec3& deg) { localRotation = QuatFromEuler(deg); }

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

private:
    friend class GameObject;
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace eng

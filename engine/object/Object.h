// Object and Ref<T>: everything that can be destroyed (game objects, their transforms and
// components) owns a slot in one handle table; a Ref<T> is an index plus the slot's generation.
//
// Destroying an object bumps the generation of its slot at once, so every Ref to it reads as gone
// from that moment, although the memory is only released at the end of the frame. Dereferencing a
// dead Ref throws MissingReference naming the type; the engine catches it around every callback,
// but code that can meet a dead Ref tests it (`if (!ref)`) instead of catching.
//
// The slot and generation together are the object's identity (ObjectId): it outlives the object,
// so a registry can still find and drop its entries for an object that is already gone, and no
// later object that reuses the slot ever shares it.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

/// Thrown when code dereferences a Ref whose object has been destroyed (or was never set).
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& typeName);
};

/// Readable name of a C++ type ("GameManager", "eng::Transform").
std::string TypeName(const std::type_info& t);

/// Which object, for as long as anyone asks: stays the same and keeps comparing after the object
/// is destroyed. The default (slot 0) is no object.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    auto operator<=>(const ObjectId&) const = default;
    /// Both halves in one number (for sorted keys).
    uint64_t Key() const { return (static_cast<uint64_t>(generation) << 32) | slot; }
};

namespace detail {
struct Slot {
    void* object = nullptr;
    uint32_t generation = 1;
};
/// The handle table. Slots are reused after their object is freed; the generation tells them apart.
std::vector<Slot>& Slots();
uint32_t AcquireSlot(void* object);
void KillSlot(uint32_t index);    // the object reads as gone from now on
void ReleaseSlot(uint32_t index); // the memory is gone; the slot may be reused
} // namespace detail

/// Base of everything a Ref can point at.
class Object {
public:
    Object() : slot_(detail::AcquireSlot(this)), generation_(detail::Slots()[slot_].generation) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// False once the object has been destroyed (it may still be in memory until the frame ends).
    bool IsAlive() const { return detail::Slots()[slot_].generation == generation_; }
    ObjectId Id() const { return {slot_, generation_}; }

protected:
    friend class GameObject; // destroys components and transforms of a tree
    /// Marks the object destroyed: Refs read as gone from now on. Idempotent.
    void Kill() {
        if (IsAlive()) detail::KillSlot(slot_);
    }

private:
    uint32_t slot_;
    uint32_t generation_;
};

/// A weak, typed handle to an Object. Cheap to copy; never keeps the object alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) id_ = p->Id();
    }
    /// Keeps the identity even when `other` is already gone.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.Get()), id_(other.Id()) {}

    /// True while the object exists.
    bool IsAlive() const { return ptr_ && detail::Slots()[id_.slot].generation == id_.generation; }
    explicit operator bool() const { return IsAlive(); }
    /// The object, or nullptr when it is gone.
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    /// The object; throws MissingReference when it is gone.
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }
    /// Was this Ref ever set (alive or not)?
    bool IsSet() const { return id_.slot != 0; }
    /// The identity of the object it was set to, alive or not; the default id when never set.
    ObjectId Id() const { return id_; }

    /// Same object, alive or not: two Refs to one destroyed object still compare equal, two to
    /// different destroyed objects do not.
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    /// Points at `p` now (a gone Ref equals only nullptr).
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* Checked() const {
        if (!IsAlive()) throw MissingReference(TypeName(typeid(T)));
        return ptr_;
    }
    T* ptr_ = nullptr; // valid only while the slot's generation matches
    ObjectId id_;
};

} // namespace eng

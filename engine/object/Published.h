// Published<T>: the one T a scene offers to code that should not know which component gives it,
// when T is an interface a component implements rather than a component itself (so a Ref<T> cannot
// hold it). It reads as empty from the moment the component that published it is destroyed, as a
// Ref does.
#pragma once
#include "engine/object/Object.h"

namespace eng {

template <class T>
class Published {
public:
    /// `value` is published from now on, for as long as `owner` (the component it is part of) lives.
    void Set(T& value, const Object& owner) {
        value_ = &value;
        owner_ = &owner;
    }
    /// The published value, or nullptr when there is none or its component is gone.
    T* Get() const { return owner_ ? value_ : nullptr; }

private:
    T* value_ = nullptr;
    Ref<const Object> owner_;
};

} // namespace eng

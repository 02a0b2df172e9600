// Roster: the components of one kind that are switched on (enabled, on an object active in the
// hierarchy), kept in scene order, the order a walk of every object meets them (the active scene's
// objects in creation order, then the survivors of scene loads; inside an object, its components'
// order). A renderer reads its roster instead of walking every object of the scene each frame, and
// draws in the same order it would have met them in.
//
// A component class joins a roster by calling ListIn from its constructor; the object model keeps
// the list itself (adding, switching on or off, moving between scenes, destroying), whatever the
// class's own hooks do and also while a build defers them.
#pragma once
#include <cstddef>
#include <vector>

namespace eng {

class Behaviour;

class Roster {
public:
    Roster() = default;
    Roster(const Roster&) = delete;
    Roster& operator=(const Roster&) = delete;

    size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    /// The i-th member in scene order; valid until the next object is switched on, off or made.
    Behaviour& operator[](size_t i) const { return *members_[i]; }
    /// The i-th member as its class (the roster's own: the class that listed itself, or a base of it).
    template <class T> T& at(size_t i) const { return static_cast<T&>(*members_[i]); }

    // Engine-internal: the object model calls these as a member's state changes.
    void Join(Behaviour& b);
    void Leave(Behaviour& b);

private:
    std::vector<Behaviour*> members_;
};

} // namespace eng

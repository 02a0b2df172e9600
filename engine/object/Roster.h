// Roster: the components of one kind that are switched on (enabled, on an object active in the
// hierarchy), read in scene order, the order a walk of every object meets them (the active scene's
// objects in creation order, then the survivors of scene loads; inside an object, its components'
// order). A renderer reads its roster instead of walking every object of the scene each frame, and
// draws in the same order it would have met them in.
//
// A component class joins a roster by calling ListIn from its constructor; the object model keeps
// the list itself (adding, switching on or off, moving between scenes, destroying), whatever the
// class's own hooks do and also while a build defers them. Joining and leaving cost a store each:
// pools switch members on and off every frame, and a headless frame never reads a roster. The
// order is put right when the roster is read.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace eng {

class Behaviour;

class Roster {
public:
    Roster() = default;
    Roster(const Roster&) = delete;
    Roster& operator=(const Roster&) = delete;

    /// The members in scene order; valid until the next component joins or leaves.
    std::span<Behaviour* const> members() const {
        if (sorted_ != members_.size() || holes_ != 0) Settle();
        return members_;
    }
    size_t size() const { return members().size(); }
    Behaviour& operator[](size_t i) const { return *members()[i]; }

    // Engine-internal: the object model calls these as a member's state changes.
    void Join(Behaviour& b);
    void Leave(Behaviour& b);

private:
    void Settle() const;
    // [0, sorted_) in scene order; members joined since after it; a member that left is a null
    // until the next Settle. The scratch keeps its capacity, so a warm Settle allocates nothing.
    mutable std::vector<Behaviour*> members_, scratch_;
    mutable size_t sorted_ = 0, holes_ = 0;
};

} // namespace eng

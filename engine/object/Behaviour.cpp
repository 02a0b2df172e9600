#include "engine/object/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/object/Roster.h"
#include "engine/object/World.h"

namespace eng {

Behaviour::~Behaviour() { LeaveRoster(); }

void Behaviour::SyncRoster() {
    if (!roster_) return;
    const bool on = IsAlive() && enabled_ && gameObject_ && gameObject_->activeInHierarchy();
    if (on == rostered_) return;
    rostered_ = on;
    if (on) roster_->Join(*this);
    else roster_->Leave(*this);
}

void Behaviour::LeaveRoster() {
    if (!rostered_) return;
    rostered_ = false;
    roster_->Leave(*this);
}

Transform& Behaviour::transform() const { return gameObject_->transform(); }

// gameObject_ is null until GameObject::Attach sets it, so a component under construction counts
// as inactive.
bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && IsAlive(); }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    SyncRoster();
    if (!awoken_ || !gameObject_->activeInHierarchy() || World::Building()) return;
    if (on) World::Activate(*this);
    else World::Safe(*this, "OnDisable", [&] { OnDisable(); });
}

void Behaviour::RestartNextFrame() { World::QueueRestart(*this); }

std::string Behaviour::ClassName() const {
    // typeid sees the most derived class, but inside a constructor only the class being built.
    std::string n = TypeName(typeid(*this));
    if (n.rfind("eng::", 0) == 0) n.erase(0, 5);
    return n;
}

} // namespace eng

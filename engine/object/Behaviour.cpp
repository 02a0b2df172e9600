#include "engine/object/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/object/Roster.h"
#include "engine/object/World.h"
#include "engine/time/Scheduler.h"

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

void Behaviour::ExposeImpl(const std::type_info& type, std::string_view name, std::function<void(Behaviour&)> fn) {
    MethodTable& table = Scheduler::TableFor(type);
    if (table.find(name) == table.end()) table.emplace(std::string(name), ExposedMethod{std::string(name), std::move(fn)});
    const void* t = &table;
    for (const void* known : exposedTables_)
        if (known == t) return;
    exposedTables_.push_back(t);
}

void Behaviour::Invoke(std::string_view name, float delay) { Scheduler::Schedule(*this, name, delay, 0.0); }

void Behaviour::InvokeRepeating(std::string_view name, float first, float period) {
    if (period <= 0.0f) {
        Log::Errorf("InvokeRepeating: {}.{} needs a positive period; called once instead", ClassName(), name);
        period = 0.0f;
    }
    Scheduler::Schedule(*this, name, first, period);
}

void Behaviour::CancelInvoke(std::string_view name) { Scheduler::Cancel(*this, name); }

void Behaviour::CancelInvoke() { Scheduler::CancelAll(*this); }

bool Behaviour::IsInvoking(std::string_view name) const { return Scheduler::IsPending(*this, name); }

bool Behaviour::CallByName(std::string_view name) {
    const ExposedMethod* m = Scheduler::FindMethod(*this, name);
    if (!m) {
        Log::Errorf("{} has no method \"{}\" that can be called by name", ClassName(), name);
        return false;
    }
    World::Safe(*this, m->name.c_str(), [&] { m->call(*this); });
    return true;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Scheduler::Start(*this, std::move(routine)); }

void Behaviour::StopCoroutine(const RoutineHandle& handle) { Scheduler::Stop(*this, handle); }

void Behaviour::StopAllCoroutines() { Scheduler::StopAllOf(*this); }

std::string Behaviour::ClassName() const {
    std::string n = TypeName(typeid(*this));
    if (n.rfind("eng::", 0) == 0) n.erase(0, 5);
    return n;
}

} // namespace eng

#include "engine/time/Scheduler.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/World.h"

namespace eng {
namespace {

// `alive` is true while the call is pending, and `pending` in State counts exactly those entries:
// whoever clears the flag must also lower the count.
struct CallEntry {
    Ref<Behaviour> target;
    const ExposedMethod* method = nullptr;
    double period = 0.0;
    bool alive = false;
};

// A slot in use has one item, and is freed only once that item is popped, so `index` never reaches
// a slot reused for another call.
struct HeapItem {
    double due;
    uint64_t seq;
    uint32_t index;
};
// std::push_heap builds a max-heap; "greater" puts the earliest (due, seq) on top.
bool Later(const HeapItem& a, const HeapItem& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

struct RoutineEntry {
    Ref<Behaviour> owner;
    Routine::Handle handle;
    uint64_t id = 0;
    bool running = false;
    bool killed = false;
};

struct State {
    std::unordered_map<std::type_index, MethodTable> tables;
    std::vector<CallEntry> entries;
    std::vector<uint32_t> freeEntries;
    std::vector<HeapItem> heap;
    // Kept in State so its storage is reused from pass to pass.
    std::vector<HeapItem> deferred;
    uint64_t nextSeq = 1;
    size_t pending = 0;
    std::vector<RoutineEntry> routines;
    uint64_t nextRoutineId = 1;
};
State& S() {
    static State s;
    return s;
}

void Push(const HeapItem& item) {
    auto& heap = S().heap;
    heap.push_back(item);
    std::push_heap(heap.begin(), heap.end(), Later);
}

// Leaves `pending` alone, as the entry may have been cancelled and uncounted long before. Clearing
// the entry also drops its Ref.
void FreeEntry(uint32_t i) {
    auto& s = S();
    s.entries[i] = {};
    s.freeEntries.push_back(i);
}

// Clearing the handle makes a second call harmless and marks the entry for removal by
// ResumeRoutines.
void DestroyRoutine(RoutineEntry& r) {
    if (r.handle) r.handle.destroy();
    r.handle = {};
}

// Resumes one routine and reports an exception that escaped it.
void ResumeOne(size_t i) {
    auto& s = S();
    // While this is set, Stop and StopAllOf only mark the routine killed: destroying a coroutine
    // that is executing is undefined behaviour.
    s.routines[i].running = true;
    Routine::Handle h = s.routines[i].handle;
    h.resume();
    RoutineEntry& r = s.routines[i]; // the vector may have grown during the resume
    r.running = false;
    // The promise can still be read after the routine ends, because final_suspend keeps the frame
    // until it is destroyed below.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Errorf("{} routine: {}", r.owner ? r.owner->ClassName() : "destroyed component", e.what());
        } catch (...) {
            Log::Errorf("{} routine: unknown exception", r.owner ? r.owner->ClassName() : "destroyed component");
        }
        r.killed = true;
    }
    if (h.done() || r.killed) DestroyRoutine(r);
}

} // namespace

// A NextFrame awaited on frame 10 is over from frame 11. A WaitForSeconds{2} awaited at 5.0 is
// over from 7.0, or up to kSlack earlier. An empty predicate counts as true, so it cannot hold a
// routine forever.
bool Routine::promise_type::Ready() const {
    switch (wait) {
    case Wait::None: return true;
    case Wait::Frame: return Time::frameCount() > frame;
    case Wait::Scaled: return Time::timeAsDouble() + Time::kSlack >= until;
    case Wait::Unscaled: return Time::unscaledTimeAsDouble() + Time::kSlack >= until;
    case Wait::Until: return !predicate || predicate();
    }
    return true;
}

// References to unordered_map elements survive rehashing, so a table keeps its address as other
// classes are added.
MethodTable& Scheduler::TableFor(const std::type_info& type) { return S().tables[std::type_index(type)]; }

const ExposedMethod* Scheduler::FindMethod(const Behaviour& b, CallName<> name) {
    for (const void* t : b.exposedTables_) {
        const auto& table = *static_cast<const MethodTable*>(t);
        if (auto it = table.find(name.text()); it != table.end()) return &it->second;
    }
    return nullptr;
}

bool Scheduler::Schedule(Behaviour& target, CallName<> name, double delay, double period) {
    const ExposedMethod* m = FindMethod(target, name);
    if (!m) {
        Log::Errorf("Invoke: {} has no method \"{}\" that can be called by name", target.ClassName(), name.text());
        return false;
    }
    if (!target.IsAlive()) return false;
    auto& s = S();
    uint32_t i;
    if (!s.freeEntries.empty()) {
        i = s.freeEntries.back();
        s.freeEntries.pop_back();
    } else {
        i = static_cast<uint32_t>(s.entries.size());
        s.entries.emplace_back();
    }
    s.entries[i] = {Ref<Behaviour>(&target), m, period, true};
    Push({Time::timeAsDouble() + std::max(0.0, delay), s.nextSeq++, i});
    ++s.pending;
    return true;
}

void Scheduler::Cancel(const Behaviour& target, CallName<> name) {
    auto& s = S();
    const ObjectId id = target.Id();
    for (auto& e : s.entries)
        if (e.alive && e.target.Id() == id && e.method->name == name.text()) {
            e.alive = false;
            --s.pending;
        }
}

void Scheduler::CancelAll(const Behaviour& target) {
    auto& s = S();
    // By identity, which still holds once the target is destroyed; the calls of other targets,
    // dead or alive, are theirs to keep (a dead one's are dropped unrun when they come due).
    const ObjectId id = target.Id();
    for (auto& e : s.entries)
        if (e.alive && e.target.Id() == id) {
            e.alive = false;
            --s.pending;
        }
}

bool Scheduler::IsPending(const Behaviour& target, CallName<> name) {
    if (!target.IsAlive()) return false;
    const ObjectId id = target.Id();
    for (const auto& e : S().entries)
        if (e.alive && e.target.Id() == id && e.method->name == name.text()) return true;
    return false;
}

void Scheduler::RunDue() {
    auto& s = S();
    const double now = Time::timeAsDouble() + Time::kSlack;
    // Sequence numbers from here on belong to calls scheduled during this pass.
    const uint64_t seqLimit = s.nextSeq;
    s.deferred.clear();
    while (!s.heap.empty() && s.heap.front().due <= now) {
        std::pop_heap(s.heap.begin(), s.heap.end(), Later);
        const HeapItem item = s.heap.back();
        s.heap.pop_back();
        CallEntry& e = s.entries[item.index];
        if (!e.alive) {
            FreeEntry(item.index);
            continue;
        }
        if (item.seq >= seqLimit) { // scheduled during this pass: a later frame runs it
            // Set aside rather than pushed back at once: a zero-delay call would surface again
            // immediately and the loop would never end.
            s.deferred.push_back(item);
            continue;
        }
        // Target and method are copied out because FreeEntry clears the entry, and the call itself
        // may grow `entries`.
        Behaviour* target = e.target.Get();
        const ExposedMethod* m = e.method;
        if (!target) {
            e.alive = false;
            --s.pending;
            FreeEntry(item.index);
            continue;
        }
        if (e.period > 0.0) {
            // Keeping the old `seq` lets a late call catch up within one pass: due 1.0, period 0.5
            // and now 2.1 gives runs for 1.0, 1.5 and 2.0, then 2.5 waits.
            Push({item.due + e.period, item.seq, item.index}); // re-armed before the call, so it may cancel itself
        } else {
            e.alive = false;
            --s.pending;
            // Freed before the call, so the method may schedule itself again, even into this same
            // slot.
            FreeEntry(item.index);
        }
        World::Safe(*target, m->name.c_str(), [&] { m->call(*target); });
    }
    for (const auto& d : s.deferred) Push(d);
}

size_t Scheduler::PendingCount() { return S().pending; }

RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
    auto& s = S();
    // From here the frame is owned by hand, so the refusal below has to destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
        Log::Errorf("{}: a routine cannot start while its object is switched off", owner.ClassName());
        h.destroy();
        return {};
    }
    const uint64_t id = s.nextRoutineId++;
    s.routines.push_back({Ref<Behaviour>(&owner), h, id, false, false});
    // The routine may end during this first run; its id is returned anyway, and the emptied entry
    // goes at the end of the next ResumeRoutines.
    ResumeOne(s.routines.size() - 1);
    return {id};
}

void Scheduler::Stop(const Behaviour& owner, RoutineHandle handle) {
    // Both id and owner must match, so a component cannot stop another's routine. Ids start at 1,
    // so a default handle matches none.
    for (auto& r : S().routines)
        if (r.id == handle.id && r.owner.Id() == owner.Id()) {
            if (r.running) r.killed = true;
            else DestroyRoutine(r);
        }
}

void Scheduler::StopAllOf(const Behaviour& owner) {
    const ObjectId id = owner.Id();
    for (auto& r : S().routines)
        if (r.handle && r.owner.Id() == id) {
            if (r.running) r.killed = true;
            else DestroyRoutine(r);
        }
}

void Scheduler::ResumeRoutines() {
    auto& s = S();
    const size_t n = s.routines.size(); // routines started during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& r = s.routines[i];
        // An empty handle is a routine that ended or was stopped since the last clean-up.
        if (!r.handle || r.killed) continue;
        if (!r.owner.IsAlive()) {
            DestroyRoutine(r);
            continue;
        }
        if (!r.handle.promise().Ready()) continue;
        ResumeOne(i);
    }
    // Erasing waits until the loop is over, since it shifts the indices the loop and ResumeOne
    // rely on.
    std::erase_if(s.routines, [](const RoutineEntry& r) { return !r.handle; });
}

size_t Scheduler::RoutineCount() {
    size_t n = 0;
    for (const auto& r : S().routines) n += r.handle ? 1 : 0;
    return n;
}

void Scheduler::Reset() {
    auto& s = S();
    for (auto& r : s.routines) DestroyRoutine(r);
    s.routines.clear();
    s.entries.clear();
    s.freeEntries.clear();
    s.heap.clear();
    s.deferred.clear();
    s.pending = 0;
    // Restarting `nextSeq` is fine with the heap empty. `nextRoutineId` runs on, so a handle from
    // before the reset cannot match a later routine.
    s.nextSeq = 1;
}

// --- The component's side: its timed calls and routines are the scheduler's to keep ---

void Behaviour::ExposeImpl(const std::type_info& type, std::string_view name, std::function<void(Behaviour&)> fn) {
    MethodTable& table = Scheduler::TableFor(type);
    if (table.find(name) == table.end()) table.emplace(std::string(name), ExposedMethod{std::string(name), std::move(fn)});
    const void* t = &table;
    for (const void* known : exposedTables_)
        if (known == t) return;
    exposedTables_.push_back(t);
}

void Behaviour::Invoke(CallName<> name, float delay) { Scheduler::Schedule(*this, name, delay, 0.0); }

void Behaviour::InvokeRepeating(CallName<> name, float first, float period) {
    if (period <= 0.0f) {
        Log::Errorf("InvokeRepeating: {}.{} needs a positive period; called once instead", ClassName(), name.text());
        period = 0.0f;
    }
    Scheduler::Schedule(*this, name, first, period);
}

void Behaviour::CancelInvoke(CallName<> name) { Scheduler::Cancel(*this, name); }

void Behaviour::CancelInvoke() { Scheduler::CancelAll(*this); }

bool Behaviour::IsInvoking(CallName<> name) const { return Scheduler::IsPending(*this, name); }

bool Behaviour::CallByName(CallName<> name) {
    const ExposedMethod* m = Scheduler::FindMethod(*this, name);
    if (!m) {
        Log::Errorf("{} has no method \"{}\" that can be called by name", ClassName(), name.text());
        return false;
    }
    World::Safe(*this, m->name.c_str(), [&] { m->call(*this); });
    return true;
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Scheduler::Start(*this, std::move(routine)); }

void Behaviour::StopCoroutine(const RoutineHandle& handle) { Scheduler::Stop(*this, handle); }

void Behaviour::StopAllCoroutines() { Scheduler::StopAllOf(*this); }

} // namespace eng

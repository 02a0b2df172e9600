// Behaviour: the base of every component attached to a GameObject.
//
// When each hook runs:
//   Awake       once, when the object is first active (after the whole scene or prefab is built)
//   OnEnable    after Awake and each time the component becomes active and enabled again
//   Start       once, at the next frame's start pass, before the component's first Update
//   FixedUpdate at every fixed step (0.02 s of scaled time), before the physics step
//   Update      once per frame;  LateUpdate once per frame after routines and tweens
//   OnTriggerEnter when a physics step finds a new overlap with a trigger involving this object
//   OnDisable   when the component or its object is switched off, and on destruction
//   OnDestroy   at the end of the frame in which the object was destroyed
//   OnApplicationFocus when the window gains or loses focus (between frames)
// A component only costs per-frame time for the hooks it overrides: the base FixedUpdate, Update
// and LateUpdate take it out of that tick list, so an override that calls the base version drops
// out of the list too and is never called again. An exception escaping a hook is caught, logged
// with the component's type and the hook's name, and the frame goes on.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/object/CallName.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

namespace eng {

class Transform;
class Collider;
class Roster;
class Routine;
struct RoutineHandle;

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    /// The component's own switch.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    template <class T> T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// At every fixed step. The base version leaves the fixed tick list for good: never call it.
    virtual void FixedUpdate() { ticks_ &= ~kTickFixed; }
    /// Once per frame. The base version leaves the frame tick list for good: never call it.
    virtual void Update() { ticks_ &= ~kTickUpdate; }
    /// Once per frame, after routines and tweens. The base version leaves the list for good.
    virtual void LateUpdate() { ticks_ &= ~kTickLate; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    /// The window gained (true) or lost (false) the player's focus; never called headless.
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // --- Timed calls by name (scaled time; they run while the object is off, stop when destroyed) ---
    // Kept by the Scheduler (engine/time), which defines these and the routines' functions below.
    /// Makes `method` callable by `name` on every component of class T. Call from the constructor.
    template <class T> void Expose(CallName<T> name, void (T::*method)()) {
        ExposeImpl(typeid(T), name.text(), [method](Behaviour& b) { (static_cast<T&>(b).*method)(); });
    }
    /// Calls the exposed method `name` after `delay` seconds. Another call of a pending name adds one.
    void Invoke(CallName<> name, float delay);
    /// Calls `name` after `first` seconds, then every `period` seconds (re-armed without drift).
    void InvokeRepeating(CallName<> name, float first, float period);
    /// Removes every pending call of `name` on this component (safe from inside a due call).
    void CancelInvoke(CallName<> name);
    /// Removes every pending call on this component.
    void CancelInvoke();
    bool IsInvoking(CallName<> name) const;
    /// Runs the exposed method `name` now; false (and one log line) when there is none.
    bool CallByName(CallName<> name);

    // The same by a bare literal, for code from before the declared names and for tests' own
    // throwaway components. The game's own code uses its classes' CallName constants instead
    // (tests/CallNamesTest.cpp fails on a literal there); nothing else takes a literal.
    template <class T, size_t N> void Expose(const char (&name)[N], void (T::*method)()) {
        ExposeImpl(typeid(T), Literal(name).text(), [method](Behaviour& b) { (static_cast<T&>(b).*method)(); });
    }
    template <size_t N> void Invoke(const char (&name)[N], float delay) { Invoke(Literal(name), delay); }
    template <size_t N> void InvokeRepeating(const char (&name)[N], float first, float period) {
        InvokeRepeating(Literal(name), first, period);
    }
    template <size_t N> void CancelInvoke(const char (&name)[N]) { CancelInvoke(Literal(name)); }
    template <size_t N> bool IsInvoking(const char (&name)[N]) const { return IsInvoking(Literal(name)); }
    template <size_t N> bool CallByName(const char (&name)[N]) { return CallByName(Literal(name)); }

    // --- Routines (C++20 coroutines owned by this component) ---
    /// Starts `routine`; it runs at once up to its first wait. Stops when the object is switched off.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    /// Readable class name, for log lines.
    std::string ClassName() const;
    /// Awake has run (once, when the object was first active); the later hooks are due only then.
    bool awoken() const { return awoken_; }
    /// Start runs once more, at the next start pass, queued behind what is already waiting as a
    /// new component would be: for an object a pool hands out again. Its tick lists stay as they
    /// are. Does nothing while a start is already pending.
    void RestartNextFrame();
    /// Its place among its object's components (the order they were added).
    uint32_t componentIndex() const { return index_; }

protected:
    /// Makes this component a member of `roster` while it is switched on. Call from the constructor.
    void ListIn(Roster& roster) { roster_ = &roster; }

private:
    friend class GameObject;
    friend class Scheduler;
    friend class World; // the lifecycle and tick lists are the world's to keep
    friend class Roster;
    void ExposeImpl(const std::type_info& type, std::string_view name, std::function<void(Behaviour&)> fn);
    template <size_t N> static CallName<> Literal(const char (&name)[N]) { return CallName<>(std::string_view(name), 0); }
    /// Joins or leaves its roster to match whether it is switched on now.
    void SyncRoster();
    /// Leaves its roster, to come back under a new place in scene order (see GameObject::MoveTree).
    void LeaveRoster();

    enum : uint8_t { kTickUpdate = 1, kTickLate = 2, kTickFixed = 4, kTickAll = 7 };
    uint8_t ticks_ = kTickAll;     // the tick lists this component still belongs to
    bool awoken_ = false;          // Awake has run
    bool started_ = false;         // Start has run
    bool queuedForStart_ = false;  // waiting in the start queue
    bool listed_ = false;          // joined its tick lists (at its first Start)
    bool rostered_ = false;        // a member of roster_ now
    uint32_t index_ = 0;           // see componentIndex()
    uint32_t rosterSlot_ = 0;      // where in roster_ it stands (see Roster)
    Roster* roster_ = nullptr;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    std::vector<const void*> exposedTables_; // MethodTables this component's classes exposed into
};

template <class T> T* Behaviour::GetComponent() const { return gameObject_->GetComponent<T>(); }

} // namespace eng

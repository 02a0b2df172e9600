// Scheduler: timed calls by name and the routines of every component.
//
// Timed calls: keyed by (target component, exposed method name), in scaled time. Due calls run in
// due-time order, ties in the order scheduled. A call scheduled while the due calls run first runs
// in a later frame; cancelling the call that is running, or any other, is safe at any time. A
// repeating call re-arms by adding its period to its due time, so it never drifts. Switching the
// target's object off cancels nothing; destroying it cancels everything it had pending.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/CallName.h"
#include "engine/time/Routine.h"

namespace eng {

class Behaviour;

struct ExposedMethod {
    std::string name;
    std::function<void(Behaviour&)> call;
};
using MethodTable = std::map<std::string, ExposedMethod, std::less<>>;

class Scheduler {
public:
    /// The exposed-method table of a class (created on first use).
    static MethodTable& TableFor(const std::type_info& type);
    /// Finds `name` among the tables `b` exposed from; nullptr when there is none.
    static const ExposedMethod* FindMethod(const Behaviour& b, CallName<> name);

    /// Schedules a call; period <= 0 means once. False (one log line) for an unknown name.
    static bool Schedule(Behaviour& target, CallName<> name, double delay, double period);
    static void Cancel(const Behaviour& target, CallName<> name);
    static void CancelAll(const Behaviour& target);
    static bool IsPending(const Behaviour& target, CallName<> name);
    /// Runs every call due at the current scaled time (frame loop).
    static void RunDue();
    static size_t PendingCount();

    // Routines.
    static RoutineHandle Start(Behaviour& owner, Routine routine);
    static void Stop(const Behaviour& owner, RoutineHandle handle);
    static void StopAllOf(const Behaviour& owner);
    /// Resumes every routine whose wait is over (frame loop, after RunDue).
    static void ResumeRoutines();
    static size_t RoutineCount();

    /// Drops every pending call and routine (tests, scene teardown of everything).
    static void Reset();
};

} // namespace eng

// World: the engine's lifecycle registry — deferred Awake during builds, the start queue, the
// per-frame tick lists and end-of-frame destruction. The frame loop (Engine) drives it; game code
// never calls it directly.
#pragma once
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"

namespace eng {

class World {
public:
    /// Builds nest; Awake of everything made inside runs when the outermost build ends.
    static void BeginBuild();
    static void EndBuild();
    static bool Building();

    /// A component became active+enabled for the first time (or a newly awoken one).
    static void Activate(Behaviour& b);
    static void QueueDestroy(GameObject& root);
    /// Queues a started component for another Start (see Behaviour::RestartNextFrame).
    static void QueueRestart(Behaviour& b);

    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    /// OnDestroy for everything destroyed this frame, then the memory is freed.
    static void FlushDestroyed();
    static bool InFrame();
    static void SetInFrame(bool on);
    /// Number of components in each tick list (for tests and the benchmark).
    static size_t TickListSize();

    /// Runs `fn`, catching and logging anything it throws (engine-wide rule: one failing component
    /// never stops the game).
    template <class F> static void Safe(Behaviour& b, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Errorf("{}.{}: {}", b.ClassName(), hook, e.what());
        } catch (...) {
            Log::Errorf("{}.{}: unknown exception", b.ClassName(), hook);
        }
    }

    /// Forgets every list (tests).
    static void Reset();

    // Internal: components made during a build, awaiting Awake.
    static void DeferAwake(Behaviour& b);

private:
    template <class Call> static void RunList(std::vector<Behaviour*>& list, uint8_t flag, const char* hook, Call call);
};

} // namespace eng

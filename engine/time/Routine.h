// Routine: a C++20 coroutine owned by a component (Behaviour::StartCoroutine).
//
// A routine runs at once up to its first wait, then is resumed by the frame loop after the due
// timed calls, once per frame at most, when its wait is over:
//   co_await WaitForSeconds{s};          scaled time (held at timeScale 0)
//   co_await WaitForSecondsRealtime{s};  unscaled time
//   co_await NextFrame{};                the next frame
//   co_await WaitUntil{pred};            the first frame on which pred() is true
// It is killed (its frame destroyed) when its component's object is switched off or destroyed.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's library (emscripten 3.1.6) has the coroutine types only under
// std::experimental, where its compiler looks for them too.
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <cstddef>

#include "engine/time/Time.h"

namespace eng {

// Where the coroutine types are: std, or std::experimental in the browser build's library.
namespace coro {
#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif
} // namespace coro

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

// Coroutine frames come from the routines' own free lists, one per size class, and go back to them
// when a routine ends: once a kind of routine has run, starting it again allocates nothing. The
// lists only grow to the most frames of a class alive at once, and are used on the main thread.
namespace detail {
/// A coroutine frame of `size` bytes, reused from its size class's free list when one is there.
void* AllocateRoutineFrame(std::size_t size);
/// Gives a frame from AllocateRoutineFrame back to its size class.
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
/// Frames waiting in the free lists (tests).
std::size_t SpareRoutineFrames();
} // namespace detail

/// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    uint64_t id = 0;
};

class Routine {
public:
    struct promise_type {
        // Frames from the free lists above.
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeRoutineFrame(frame, size); }

        enum class Wait { None, Frame, Scaled, Unscaled, Until };
        Wait wait = Wait::None;
        double until = 0.0;
        int64_t frame = 0;
        std::function<bool()> predicate;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        coro::suspend_always await_transform(WaitForSeconds w) {
            wait = Wait::Scaled;
            until = Time::timeAsDouble() + w.seconds;
            return {};
        }
        coro::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = Wait::Unscaled;
            until = Time::unscaledTimeAsDouble() + w.seconds;
            return {};
        }
        coro::suspend_always await_transform(NextFrame) {
            wait = Wait::Frame;
            frame = Time::frameCount();
            return {};
        }
        coro::suspend_always await_transform(WaitUntil w) {
            wait = Wait::Until;
            predicate = std::move(w.predicate);
            return {};
        }
        /// Whether the current wait is over.
        bool Ready() const;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    /// Gives up ownership (the scheduler takes the coroutine frame).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

} // namespace eng

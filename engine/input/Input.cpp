#include "engine/input/Input.h"

#include <deque>
#include <mutex>

namespace eng {
namespace {
enum class EventKind { Down, Up, Move, Key, Wheel };
struct Event {
    EventKind kind;
    Vec2 pos;
    Key key;
    float notches = 0.0f; // Wheel
};
struct Queue {
    std::mutex mutex;
    std::deque<Event> events;
};
Queue& Q() {
    static Queue q;
    return q;
}
void Push(Event e) {
    std::lock_guard lock(Q().mutex);
    Q().events.push_back(e);
}
} // namespace

void Input::QueuePointerDown(Vec2 p) { Push({EventKind::Down, p, Key::Count}); }
void Input::QueuePointerUp(Vec2 p) { Push({EventKind::Up, p, Key::Count}); }
void Input::QueuePointerMove(Vec2 p) { Push({EventKind::Move, p, Key::Count}); }
void Input::QueueKeyDown(Key k) { Push({EventKind::Key, {}, k}); }
void Input::QueueWheel(float notches, Vec2 at) { Push({EventKind::Wheel, at, Key::Count, notches}); }

void Input::BeginFrame() {
    down_ = up_ = consumed_ = false;
    wheel_ = 0.0f;
    for (bool& k : keys_) k = false;
    std::lock_guard lock(Q().mutex);
    auto& ev = Q().events;
    while (!ev.empty()) {
        const Event e = ev.front();
        // One transition of the pointer per frame: a press and its release are two frames.
        const bool transition = e.kind == EventKind::Down || e.kind == EventKind::Up;
        if (transition && (down_ || up_)) break;
        ev.pop_front();
        switch (e.kind) {
        case EventKind::Down:
            down_ = held_ = true;
            position_ = e.pos;
            break;
        case EventKind::Up:
            up_ = true;
            held_ = false;
            position_ = e.pos;
            break;
        case EventKind::Move: position_ = e.pos; break;
        case EventKind::Key: keys_[static_cast<int>(e.key)] = true; break;
        case EventKind::Wheel:
            wheel_ += e.notches;
            wheelAt_ = e.pos;
            break;
        }
    }
}

void Input::ConsumeKeys() {
    for (bool& k : keys_) k = false;
    wheel_ = 0.0f; // the wheel too: nothing under the overlay scrolls
}

void Input::Reset() {
    std::lock_guard lock(Q().mutex);
    Q().events.clear();
    down_ = up_ = held_ = consumed_ = false;
    wheel_ = 0.0f;
    position_ = Vec2(0.0f);
    for (bool& k : keys_) k = false;
}

} // namespace eng

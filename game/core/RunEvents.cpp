#include "game/core/RunEvents.h"

#include <vector>

#include "engine/object/Object.h"

namespace {
struct Entry {
    eng::Ref<const eng::Object> owner;
    RunListener* listener;
};
// Scene loads add and drop listeners; a run's frames only read the list, so raising allocates nothing.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void RunEvents::Listen(const eng::Object& owner, RunListener& listener) {
    std::vector<Entry>& entries = Entries();
    std::erase_if(entries, [](const Entry& e) { return !e.owner; });
    for (const Entry& e : entries)
        if (e.listener == &listener) return;
    entries.push_back({&owner, &listener});
}

void RunEvents::Forget(RunListener& listener) {
    for (Entry& e : Entries())
        if (e.listener == &listener) e.owner = nullptr;
}

void RunEvents::Raise(const RunEvent& event) {
    std::vector<Entry>& entries = Entries();
    // By index and by copy: a listener may begin or stop listening while it hears this.
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry e = entries[i];
        if (e.owner) e.listener->OnRunEvent(event);
    }
}

void RunEvents::ForgetAll() { Entries().clear(); }

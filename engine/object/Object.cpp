#include "engine/object/Object.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace eng {

MissingReference::MissingReference(const std::string& typeName)
    : std::runtime_error("The object of type '" + typeName + "' has been destroyed but you are still trying to access it.") {}

std::string TypeName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && name ? name.get() : t.name();
    // Game classes live in the global namespace; engine ones keep their "eng::" so they read as such.
    return s;
}

namespace detail {
namespace {
// The table outlives every object, including those still held by statics at process exit, so it
// is never destroyed.
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}
} // namespace

std::vector<Slot>& Slots() {
    static auto* slots = [] {
        auto* v = new std::vector<Slot>();
        v->reserve(4096);
        v->push_back({}); // slot 0 is never used, so a default Ref never matches a live object
        return v;
    }();
    return *slots;
}

uint32_t AcquireSlot(void* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        const uint32_t i = free.back();
        free.pop_back();
        slots[i].object = object;
        return i;
    }
    slots.push_back({object, 1});
    return static_cast<uint32_t>(slots.size() - 1);
}

void KillSlot(uint32_t index) {
    auto& s = Slots()[index];
    s.object = nullptr;
    ++s.generation;
}

void ReleaseSlot(uint32_t index) { FreeSlots().push_back(index); }
} // namespace detail

Object::~Object() {
    Kill();
    detail::ReleaseSlot(slot_);
}

} // namespace eng

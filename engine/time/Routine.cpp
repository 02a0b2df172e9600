#include "engine/time/Routine.h"

#include <array>
#include <new>

namespace eng::detail {
namespace {
// Frames are rounded up to a multiple of kGrain; past kLargest they come from the heap each time
// (no routine here comes near it: their frames are a few hundred bytes).
constexpr std::size_t kGrain = 64;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGrain;

// A free frame holds the link to the next one of its class.
struct FreeFrame {
    FreeFrame* next;
};
struct Lists {
    std::array<FreeFrame*, kClasses> head{};
    std::size_t spare = 0;
};
Lists& L() {
    static Lists lists;
    return lists;
}
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
} // namespace

void* AllocateRoutineFrame(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    Lists& l = L();
    const std::size_t c = ClassOf(size);
    if (FreeFrame* f = l.head[c]) {
        l.head[c] = f->next;
        --l.spare;
        return f;
    }
    return ::operator new((c + 1) * kGrain);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(frame);
        return;
    }
    Lists& l = L();
    const std::size_t c = ClassOf(size);
    l.head[c] = new (frame) FreeFrame{l.head[c]};
    ++l.spare;
}

std::size_t SpareRoutineFrames() { return L().spare; }

} // namespace eng::detail

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace eng {
namespace {
constexpr size_t kMaxLines = 10000;
// Most lines are short: they are kept in place, and only a longer one takes room of its own (kept
// with its slot for the next long line). A long run thus writes its log without allocating.
constexpr size_t kSlotChars = 112;

struct Slot {
    LogLevel level = LogLevel::Info;
    uint32_t size = 0;
    char text[kSlotChars];
    std::string longText;

    std::string_view view() const { return size <= kSlotChars ? std::string_view(text, size) : std::string_view(longText); }
};

// The last kMaxLines lines, in a ring made whole at the first line written.
struct LogState {
    std::mutex mutex;
    std::vector<Slot> ring;
    uint64_t written = 0; // lines written since the start, also the next line's number
    uint64_t first = 0;   // number of the oldest line kept (Clear moves it up to `written`)
    uint64_t taken = 0;   // number of the first line not yet taken by TakeNew()
    bool echo = true;

    const Slot& at(uint64_t n) const { return ring[n % kMaxLines]; }
    template <class F> void ForEachFrom(uint64_t from, F f) const {
        for (uint64_t n = std::max(from, first); n < written; ++n) f(at(n));
    }
};
LogState& State() {
    static LogState s;
    return s;
}
} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.ring.empty()) s.ring.resize(kMaxLines);
    Slot& slot = s.ring[s.written % kMaxLines];
    slot.level = level;
    slot.size = static_cast<uint32_t>(std::min<size_t>(line.size(), UINT32_MAX));
    if (line.size() <= kSlotChars) std::memcpy(slot.text, line.data(), line.size());
    else slot.longText.assign(line);
    ++s.written;
    s.first = std::max(s.first, s.written > kMaxLines ? s.written - kMaxLines : 0);
    if (s.echo) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> Log::Lines() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.written - s.first);
    s.ForEachFrom(s.first, [&](const Slot& l) { out.emplace_back(l.view()); });
    return out;
}

std::vector<LogLine> Log::Entries() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    out.reserve(s.written - s.first);
    s.ForEachFrom(s.first, [&](const Slot& l) { out.push_back({l.level, std::string(l.view())}); });
    return out;
}

std::vector<std::string> Log::TakeNew() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.written - std::max(s.taken, s.first));
    s.ForEachFrom(s.taken, [&](const Slot& l) { out.emplace_back(l.view()); });
    s.taken = s.written;
    return out;
}

bool Log::Contains(std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    bool found = false;
    s.ForEachFrom(s.first, [&](const Slot& l) { found = found || l.view().find(text) != std::string_view::npos; });
    return found;
}

void Log::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.first = s.written;
    s.taken = s.written;
}

void Log::SetEcho(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

} // namespace eng

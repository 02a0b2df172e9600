#include "engine/base/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace eng {
namespace {
struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    size_t taken = 0; // index into `lines` of the first line not yet taken by TakeNew()
    bool echo = true;
};
LogState& State() {
    static LogState s;
    return s;
}
constexpr size_t kMaxLines = 10000;
} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.push_back({level, std::string(line)});
    if (s.lines.size() > kMaxLines) {
        s.lines.pop_front();
        if (s.taken > 0) --s.taken;
    }
    if (s.echo) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> Log::Lines() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.lines.size());
    for (const auto& l : s.lines) out.push_back(l.text);
    return out;
}

std::vector<LogLine> Log::Entries() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

std::vector<std::string> Log::TakeNew() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.lines.size() - s.taken);
    for (size_t i = s.taken; i < s.lines.size(); ++i) out.push_back(s.lines[i].text);
    s.taken = s.lines.size();
    return out;
}

bool Log::Contains(std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.taken = 0;
}

void Log::SetEcho(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

} // namespace eng

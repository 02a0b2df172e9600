// Log: the engine's diagnostic log.
//
// Every line is kept in memory (bounded) with its level, so tests can tell an error from a remark
// and the headless `dump` can read what was written; it is echoed to stderr unless echo is switched
// off. The text is plain and carries no level prefix: game code that quotes a line from its design
// writes it exactly, and that exact text is what readers of the log see.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include <fmt/format.h>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// One kept line: its level and its text as written.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    /// Writes one line. Safe to call from any thread (ad callbacks, downloads).
    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <class... A> static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    /// Every line written since the last Clear() (oldest first, at most the last 10,000).
    static std::vector<std::string> Lines();
    /// The same lines with their levels.
    static std::vector<LogLine> Entries();
    /// Lines written since the previous call of TakeNew() (the headless `dump` uses this).
    static std::vector<std::string> TakeNew();
    /// True when some kept line contains `text`.
    static bool Contains(std::string_view text);
    static void Clear();
    /// Echo lines to stderr (on by default).
    static void SetEcho(bool on);
};

} // namespace eng

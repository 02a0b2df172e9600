// UrlOpener: links out of the game (web pages, store pages, mail links) opened with the system's
// handler.
//
// Only http, https and mailto links go out, and none holding a control character: a link is text
// from settings or the command line, and anything else could make the handler run a local file or
// another program. The handler is started without a shell from an argument vector and never
// waited for. By default links are only recorded (tests, headless sessions, which must never start
// a browser); the windowed game switches to the system handler at start-up.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class UrlOpener {
public:
    enum class Mode {
        Record, ///< keep the link and log it; nothing is started
        System, ///< hand it to the system: `xdg-open LINK`; in a browser, a new tab
    };
    static void SetMode(Mode mode);
    static Mode mode();

    /// Opens `url` (or records it), logging one line either way. False when the link is refused
    /// (one log line says why) or the handler could not be started.
    static bool Open(std::string_view url);
    /// Why `url` may not be opened, or "" when it may.
    static std::string Refusal(std::string_view url);

    /// Every link accepted in Record mode since the last ClearRecorded(), oldest first.
    static std::vector<std::string> Recorded();
    static void ClearRecorded();
};

} // namespace eng

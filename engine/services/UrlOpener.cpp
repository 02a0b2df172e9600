#include "engine/services/UrlOpener.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Printable.h"
#include "engine/services/SystemLinkHandler.h"

namespace eng {
namespace {

// The mutex guards both other fields and is not recursive, so code that already holds it must read
// the mode directly instead of calling mode().
struct State {
    std::mutex mutex;
    UrlOpener::Mode mode = UrlOpener::Mode::Record;
    std::vector<std::string> recorded;
};

State& S() {
    static State s;
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

void UrlOpener::SetMode(Mode mode) {
    std::lock_guard lock(S().mutex);
    S().mode = mode;
}

UrlOpener::Mode UrlOpener::mode() {
    std::lock_guard lock(S().mutex);
    return S().mode;
}

std::string UrlOpener::Refusal(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return "the address holds a control character";
    }
    // The handler must never read the link as one of its own options.
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
        const size_t hostStart = url.find("//") + 2;
        if (hostStart >= url.size() || url[hostStart] == '/') return "the web address names no host";
        return {};
    }
    if (StartsWithNoCase(url, "mailto:")) return {};
    return "only http, https and mailto links are opened";
}

bool UrlOpener::Open(std::string_view url) {
    if (const std::string why = Refusal(url); !why.empty()) {
        Log::Warningf("Not opening \"{}\": {}", Printable(url), why);
        return false;
    }
    const std::string link(url);
    {
        // The lock covers only the mode test and the recording. It is released before the system
        // handler runs, so starting a program never holds up other callers.
        std::lock_guard lock(S().mutex);
        if (S().mode == Mode::Record) {
            S().recorded.push_back(link);
            Log::Infof("Opening {} (recorded only: this session opens no links)", link);
            return true;
        }
    }
    std::string error;
    if (!detail::OpenWithSystemHandler(link, error)) {
        Log::Warningf("Cannot open {}: {}", link, error);
        return false;
    }
    Log::Infof("Opening {}", link);
    return true;
}

// Returns a copy taken under the lock, so the caller can walk it while further links are being
// recorded.
std::vector<std::string> UrlOpener::Recorded() {
    std::lock_guard lock(S().mutex);
    return S().recorded;
}

void UrlOpener::ClearRecorded() {
    std::lock_guard lock(S().mutex);
    S().recorded.clear();
}

} // namespace eng

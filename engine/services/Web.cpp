// The parts of Web that every transport shares: which addresses may be fetched, what counts as a
// text answer, and how a download ends. The transports are WebCurl.cpp (worker threads, desktop)
// and WebFetch.cpp (the browser's own fetch).
#include "engine/services/Web.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>

namespace eng {
namespace {
bool g_reachable = true;
} // namespace

void Web::SetReachable(bool reachable) { g_reachable = reachable; }
bool Web::Reachable() { return g_reachable; }

std::shared_ptr<WebDownload> Web::Begin(std::string url, const WebOptions& options) {
    auto d = std::make_shared<WebDownload>(std::move(url), options);
    if (std::string why = Refusal(d->url()); !why.empty()) d->Finish(std::move(why), {});
    else if (!g_reachable) d->Finish("the network is switched off", {});
    return d;
}

bool Web::IsText(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += len;
    }
    return true;
}

void WebDownload::Finish(std::string error, std::string text) {
    error_ = std::move(error);
    text_ = std::move(text);
    done_.store(true, std::memory_order_release);
}

std::string Web::Refusal(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        return url.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (url.empty()) return "no address is set";
    size_t schemeEnd = 0;
    if (startsWith("https://")) schemeEnd = 8;
    else if (startsWith("http://")) schemeEnd = 7;
    else return "only http and https addresses are fetched";
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return "the address holds a space or a control character";
    if (schemeEnd >= url.size() || url[schemeEnd] == '/' || url[schemeEnd] == '?' || url[schemeEnd] == '#')
        return "the address names no host";
    return {};
}

} // namespace eng

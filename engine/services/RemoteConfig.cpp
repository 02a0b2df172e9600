#include "engine/services/RemoteConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Printable.h"
#include "engine/services/Web.h"

namespace eng {
namespace {

// A cache file is ours and small; anything bigger is not worth reading.
constexpr size_t kMaxCacheBytes = 1 << 20;

// The one fetch slot. The request is kept by value because polling needs its address and cache
// path long after the starting call has returned.
struct Fetcher {
    RemoteConfig::FetchState state = RemoteConfig::FetchState::Idle;
    RemoteFetch request;
    std::shared_ptr<const WebDownload> download;
};

Fetcher& F() {
    static Fetcher f;
    return f;
}

// Wall-clock time rather than a steady clock, because the stored fetch time is compared again in
// later runs of the program.
double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void LogIgnored(const std::string& ignored) {
    if (!ignored.empty()) Log::Infof("Remote settings: values that are not numbers were ignored: {}", ignored);
}

// The cached values when the cache is fresh and from the same address.
bool ReadCache(const RemoteFetch& r, RemoteValues& out) {
    if (r.cachePath.empty()) return false;
    std::ifstream in(r.cachePath, std::ios::binary);
    if (!in) return false;
    std::string text(kMaxCacheBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    const auto doc = text.size() > kMaxCacheBytes ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("fetchedAt") || !doc["fetchedAt"].is_number() || !doc.contains("url") ||
        !doc["url"].is_string() || !doc.contains("values") || !doc["values"].is_object()) {
        Log::Warningf("Remote settings: the cache {} is damaged; fetching again", Printable(r.cachePath));
        return false;
    }
    if (doc["url"].get<std::string>() != r.url) return false;
    const double age = NowSeconds() - doc["fetchedAt"].get<double>();
    // A fetch time in the future (the clock was set back) says nothing about the age: fetch again.
    if (!(age >= 0.0 && age < r.cacheLifetimeSeconds)) return false;
    std::string why, ignored;
    if (!RemoteConfig::Parse(doc["values"].dump(), out, why, ignored)) return false;
    return true;
}

// Written beside the profile through a temporary file, so a crash leaves the old cache or the new.
void WriteCache(const RemoteFetch& r, const RemoteValues& values) {
    if (r.cachePath.empty()) return;
    nlohmann::json doc = {{"fetchedAt", NowSeconds()}, {"url", r.url}, {"values", nlohmann::json::object()}};
    for (const auto& [k, v] : values) doc["values"][k] = v;
    const std::string text = doc.dump();
    const std::string temp = r.cachePath + ".tmp";
    std::error_code ec;
    const auto parent = std::filesystem::path(r.cachePath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) ok = std::rename(temp.c_str(), r.cachePath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Warningf("Remote settings: the cache {} could not be written", Printable(r.cachePath));
    }
}

} // namespace

RemoteValues& RemoteConfig::Defaults() {
    static RemoteValues m;
    return m;
}
RemoteValues& RemoteConfig::Active() {
    static RemoteValues m;
    return m;
}

void RemoteConfig::SetDefault(std::string key, double value) { Defaults()[std::move(key)] = value; }

// A stored 0 counts as a value and hides the default; only a missing key moves on to the next
// source. The maps' transparent comparison lets the lookup use the view without building a string.
double RemoteConfig::GetNumber(std::string_view key, double fallback) {
    if (auto it = Active().find(key); it != Active().end()) return it->second;
    if (auto it = Defaults().find(key); it != Defaults().end()) return it->second;
    return fallback;
}

void RemoteConfig::Activate(RemoteValues values) { Active() = std::move(values); }

void RemoteConfig::Forget(std::string_view key) {
    if (auto it = Active().find(key); it != Active().end()) Active().erase(it);
}

void RemoteConfig::Reset() {
    Defaults().clear();
    Active().clear();
    // Cancelling must come before the slot is replaced, because the pointer needed to reach the
    // download is gone afterwards.
    if (F().download) F().download->Cancel();
    F() = Fetcher{};
}

bool RemoteConfig::Parse(std::string_view text, RemoteValues& out, std::string& why, std::string& ignored) {
    out.clear();
    ignored.clear();
    const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "the answer is not JSON";
        return false;
    }
    if (!doc.is_object()) {
        why = "the answer is not a JSON object";
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_number() && std::isfinite(value.get<double>())) {
            out[key] = value.get<double>();
            continue;
        }
        // The keys come from a server: they reach the log only as printable text.
        ignored += (ignored.empty() ? "\"" : ", \"") + Printable(key, 60) + "\"";
    }
    return true;
}

RemoteConfig::FetchState RemoteConfig::StartFetch(const RemoteFetch& fetch) {
    Fetcher& f = F();
    if (f.state == FetchState::Running) return f.state;
    f.request = fetch;
    f.download.reset();
    // A cache hit ends the fetch here, with no download in the slot, so later polls just return
    // Activated.
    RemoteValues cached;
    if (ReadCache(fetch, cached)) {
        Activate(std::move(cached));
        return f.state = FetchState::Activated;
    }
    WebOptions options;
    options.maxBytes = fetch.maxBytes;
    f.download = Web::GetText(fetch.url, options);
    // Must be set before the poll below, which returns at once in any other state.
    f.state = FetchState::Running;
    return PollFetch(); // a refused address or no network ends at once
}

RemoteConfig::FetchState RemoteConfig::PollFetch() {
    Fetcher& f = F();
    if (f.state != FetchState::Running || !f.download || !f.download->done()) return f.state;
    const auto d = std::move(f.download);
    if (!d->error().empty()) {
        Log::Warningf("Remote settings: {}: {}", Printable(f.request.url), Printable(d->error()));
        return f.state = FetchState::Failed;
    }
    RemoteValues values;
    std::string why, ignored;
    if (!Parse(d->text(), values, why, ignored)) {
        Log::Warningf("Remote settings: {}: {}; nothing changed", Printable(f.request.url), Printable(why));
        return f.state = FetchState::Failed;
    }
    LogIgnored(ignored);
    WriteCache(f.request, values);
    Activate(std::move(values));
    return f.state = FetchState::Activated;
}

RemoteConfig::FetchState RemoteConfig::fetchState() { return F().state; }

} // namespace eng

// RemoteConfig: settings fetched from a remote JSON document, with local defaults.
//
// A value reads as the activated fetched value when there is one, else the local default, else
// the caller's fallback. Reads and writes happen on the game thread.
//
// Fetching: StartFetch() downloads a JSON object of numbers (other values are ignored with one
// log line) on a worker thread; PollFetch(), called once per frame by whoever started it, finishes
// it on the game thread and activates the values when the answer was good. A cache file keeps the
// last good answer with its fetch time: while it is younger than the cache lifetime, and was
// fetched from the same address, it is served and no request is made. An answer that is too large,
// not text, not JSON or not an object changes nothing but one log line.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

using RemoteValues = std::map<std::string, double, std::less<>>;

struct RemoteFetch {
    std::string url;
    /// The cache file; "" keeps no cache (an in-memory profile).
    std::string cachePath;
    double cacheLifetimeSeconds = 5 * 3600.0;
    /// Larger answers are refused.
    size_t maxBytes = 64 * 1024;
};

class RemoteConfig {
public:
    static void SetDefault(std::string key, double value);
    /// The current value of `key` (activated, else default, else `fallback`).
    static double GetNumber(std::string_view key, double fallback = 0.0);
    /// Makes `values` the activated fetched values (replacing earlier ones).
    static void Activate(RemoteValues values);
    /// Drops the activated value of `key`, so its default serves again (a value its reader refused).
    static void Forget(std::string_view key);
    /// Forgets defaults, values and a fetch in flight (tests; a process restart).
    static void Reset();

    enum class FetchState {
        Idle,      ///< nothing started
        Running,   ///< a download is on its way
        Activated, ///< the last fetch succeeded (from the cache or the network) and its values are current
        Failed,    ///< the last fetch failed; the values are as they were
    };
    /// Game thread. A fresh cache is activated at once; otherwise a download starts. A fetch that
    /// is still running is left to run and this call does nothing.
    static FetchState StartFetch(const RemoteFetch& fetch);
    /// Game thread, once per frame while Running: finishes a download that has ended.
    static FetchState PollFetch();
    static FetchState fetchState();

    /// Parses a document: an object whose number values become `out`. False and `why` when the
    /// text is not a JSON object; `ignored` names the keys whose values were not numbers.
    static bool Parse(std::string_view text, RemoteValues& out, std::string& why, std::string& ignored);

private:
    static RemoteValues& Defaults();
    static RemoteValues& Active();
};

} // namespace eng

// RemoteConfig: settings fetched from a remote JSON document, with local defaults.
//
// A value reads as the activated fetched value when there is one, else the local default, else
// the caller's fallback. Reads and writes happen on the game thread.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace eng {

class RemoteConfig {
public:
    static void SetDefault(std::string key, double value);
    /// The current value of `key` (activated, else default, else `fallback`).
    static double GetNumber(std::string_view key, double fallback = 0.0);
    /// Makes `values` the activated fetched values (replacing earlier ones).
    static void Activate(std::map<std::string, double, std::less<>> values);
    /// Forgets defaults and values (tests; a process restart).
    static void Reset();

private:
    static std::map<std::string, double, std::less<>>& Defaults();
    static std::map<std::string, double, std::less<>>& Active();
};

} // namespace eng

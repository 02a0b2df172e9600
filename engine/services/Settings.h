// Settings: the game's addresses and identifiers (store pages, privacy texts, remote settings),
// read from a JSON object of strings (content/data/settings.json) and overridable at start-up.
//
// Loading is all or nothing: a file that is missing, not JSON, or holds a value that is not a
// string is refused with one message naming the file and the key, and the earlier values stay.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace eng {

class Settings {
public:
    /// Reads `path`; false (and `error` says why) when it is refused.
    static bool Load(const std::string& path, std::string& error);
    /// The value of `key`, or "" when there is none.
    static std::string Get(std::string_view key);
    static bool Has(std::string_view key);
    /// Replaces one value (a command-line override, a test).
    static void Set(std::string key, std::string value);
    static void Reset();

private:
    static std::map<std::string, std::string, std::less<>>& Values();
};

} // namespace eng

/*
 * Holds string settings in one process-wide map that a JSON file fills and single calls can
 * overwrite. Loading checks the whole file before touching the map, then merges it in, so
 * whichever of a load or a set comes last decides a key.
 */
#include "engine/services/Settings.h"

#include "engine/base/DataFile.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace eng {

std::map<std::string, std::string, std::less<>>& Settings::Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

bool Settings::Load(const std::string& path, std::string& error) {
    const auto text = ReadDataFile(path);
    if (!text) {
        error = fmt::format("{}: cannot be read", path);
        return false;
    }
    const auto doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = fmt::format("{}: not a JSON object", path);
        return false;
    }
    // Values are gathered here first, so a bad one found halfway through leaves the live map
    // untouched.
    std::map<std::string, std::string, std::less<>> read;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            error = fmt::format("{}: the value of \"{}\" is not a string", path, key);
            return false;
        }
        read[key] = value.get<std::string>();
    }
    // Keys the file lacks keep their earlier values, while shared keys are overwritten, including
    // those set by hand. Overrides therefore have to be applied after loading.
    for (auto& [key, value] : read) Values()[key] = std::move(value);
    return true;
}

// A missing key and a stored empty string both read as ""; Has() tells them apart.
std::string Settings::Get(std::string_view key) {
    auto it = Values().find(key);
    return it == Values().end() ? std::string() : it->second;
}

bool Settings::Has(std::string_view key) { return Values().find(key) != Values().end(); }
void Settings::Set(std::string key, std::string value) { Values()[std::move(key)] = std::move(value); }
void Settings::Reset() { Values().clear(); }

} // namespace eng

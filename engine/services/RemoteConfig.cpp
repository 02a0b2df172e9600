#include "engine/services/RemoteConfig.h"

namespace eng {

std::map<std::string, double, std::less<>>& RemoteConfig::Defaults() {
    static std::map<std::string, double, std::less<>> m;
    return m;
}
std::map<std::string, double, std::less<>>& RemoteConfig::Active() {
    static std::map<std::string, double, std::less<>> m;
    return m;
}

void RemoteConfig::SetDefault(std::string key, double value) { Defaults()[std::move(key)] = value; }

double RemoteConfig::GetNumber(std::string_view key, double fallback) {
    if (auto it = Active().find(key); it != Active().end()) return it->second;
    if (auto it = Defaults().find(key); it != Defaults().end()) return it->second;
    return fallback;
}

void RemoteConfig::Activate(std::map<std::string, double, std::less<>> values) { Active() = std::move(values); }

void RemoteConfig::Reset() {
    Defaults().clear();
    Active().clear();
}

} // namespace eng

#include "game/profile/PrefsEncoding.h"

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"

namespace {
// 2 is never written for a boolean, so it doubles as "absent" and lets the caller's default through.
constexpr int32_t kUnsetBool = 2;

// Array elements are ordinary booleans under this name, hence the bool prefix in front of it.
std::string ElementName(std::string_view key, size_t index) {
    std::string k(PrefsEncoding::ArrElemPrefix);
    k += key;
    k += std::to_string(index);
    return k;
}
} // namespace

std::string PrefsEncoding::BoolKey(std::string_view key) {
    std::string k(BoolPrefix);
    k += key;
    return k;
}

std::string PrefsEncoding::ArrayLengthKey(std::string_view key) {
    std::string k(ArrLenPrefix);
    k += key;
    return k;
}

std::string PrefsEncoding::ArrayElementKey(std::string_view key, size_t index) {
    return BoolKey(ElementName(key, index));
}

bool PrefsEncoding::GetBool(std::string_view key, bool def) {
    const int32_t v = eng::Prefs::GetInt(BoolKey(key), kUnsetBool);
    if (v == kUnsetBool) return def;
    return v == 1;
}

void PrefsEncoding::SetBool(std::string_view key, bool value) { eng::Prefs::SetInt(BoolKey(key), value ? 1 : 0); }

std::vector<bool> PrefsEncoding::GetBoolArray(std::string_view key) {
    const int32_t n = eng::Prefs::GetInt(ArrayLengthKey(key), 0);
    if (n <= 0) return {};
    if (n > MaxArrayLength) {
        // Honouring it would allocate and read up to two billion elements at the caller's frame.
        eng::Log::Warningf("prefs: the stored length {} of the array {} is beyond {}; reading it as empty", n, key,
                           MaxArrayLength);
        return {};
    }
    std::vector<bool> out(static_cast<size_t>(n));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = GetBool(ElementName(key, i), false);
    return out;
}

void PrefsEncoding::SetBoolArray(std::string_view key, const std::vector<bool>& values) {
    eng::Prefs::SetInt(ArrayLengthKey(key), static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) SetBool(ElementName(key, i), values[i]);
}

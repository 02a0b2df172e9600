#include "game/profile/ChosenDress.h"

#include <vector>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/profile/PrefsEncoding.h"

namespace ChosenDress {

std::string Key(int character) { return fmt::format("ChosenDress{}", character); }

std::optional<int> Stored(int character, int firstDress, int count) {
    const std::string key = Key(character);
    if (!eng::Prefs::HasKey(key)) return std::nullopt;
    const int dress = eng::Prefs::GetInt(key, firstDress);
    if (dress == firstDress) return dress;
    const std::vector<bool> owned = PrefsEncoding::GetBoolArray("OwnedDresses");
    const bool hers = dress > firstDress && dress < firstDress + count;
    if (hers && static_cast<size_t>(dress) < owned.size() && owned[static_cast<size_t>(dress)]) return dress;
    // An edited or damaged profile: a dress never bought, or another character's, is not put on.
    eng::Log::Warningf("profile: {} is {}, not an owned dress of character {}; the first one is worn", key, dress,
                       character);
    return std::nullopt;
}

void Store(int character, int dress) {
    const std::string key = Key(character);
    if (eng::Prefs::HasKey(key) && eng::Prefs::GetInt(key, -1) == dress) return;
    eng::Prefs::SetInt(key, dress);
}

} // namespace ChosenDress

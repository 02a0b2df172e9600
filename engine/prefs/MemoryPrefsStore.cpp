/*
 * Keeps preferences in an unordered map and sorts only a copy when a listing is asked for. Commit
 * is inherited, so it does nothing and returns false.
 */
#include "engine/prefs/MemoryPrefsStore.h"

#include <algorithm>

namespace eng {

// The pointer aims into the map: setting other keys leaves it valid, deleting this key does not.
const PrefValue* MemoryPrefsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefsStore::Set(std::string_view key, PrefValue value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
        return;
    }
    // Only a new key is copied into an owned string.
    values_.emplace(std::string(key), std::move(value));
}

void MemoryPrefsStore::Delete(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefsStore::DeleteAll() { values_.clear(); }

std::vector<std::pair<std::string, PrefValue>> MemoryPrefsStore::All() const {
    std::vector<std::pair<std::string, PrefValue>> all(values_.begin(), values_.end());
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

} // namespace eng

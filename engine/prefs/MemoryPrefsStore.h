// MemoryPrefsStore: preferences that live only as long as the process.
//
// Used by tests, by `--prefs :memory:`, and as the read cache inside the file store.
#pragma once
#include "engine/prefs/Prefs.h"

#include <functional>
#include <unordered_map>

namespace eng {

class MemoryPrefsStore final : public PrefsStore {
public:
    /// Any time; the lookup hashes the view directly and never allocates.
    const PrefValue* Find(std::string_view key) const override;
    /// Any time; replaces a value of any type under the same key.
    void Set(std::string_view key, PrefValue value) override;
    /// Any time; deleting an absent key does nothing.
    void Delete(std::string_view key) override;
    /// Any time; leaves the store empty.
    void DeleteAll() override;
    /// Any time; sorted here, since only `dump` and tests need the order.
    std::vector<std::pair<std::string, PrefValue>> All() const override;
    /// Any time; the number of keys.
    size_t Size() const { return values_.size(); }

private:
    // A transparent hash and std::equal_to<> let find() take a string_view without building a
    // std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values_;
};

} // namespace eng

/*
 * Forwards each static preference call to one process-wide store, which starts as a memory store
 * until Use replaces it. Typed reads go through FindAs, writes go straight to the store, and both
 * the end of a frame and a store change pass through CommitCurrent, which keeps the count of
 * lasting commits.
 */
#include "engine/prefs/Prefs.h"

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"

namespace eng {
namespace {

std::unique_ptr<PrefsStore>& Current() {
    // The log is touched first so that it is constructed before, and therefore destroyed after,
    // this store: a file store that fails its last commit at exit still has somewhere to say so.
    static std::unique_ptr<PrefsStore> store = [] {
        Log::Contains({});
        return std::unique_ptr<PrefsStore>(std::make_unique<MemoryPrefsStore>());
    }();
    return store;
}

uint64_t& Stored() {
    static uint64_t count = 0;
    return count;
}

void CommitCurrent() {
    if (Current()->Commit()) ++Stored();
}

// An absent key and a value of another type both give null: after SetFloat on a key, GetInt
// returns its default although HasKey is true.
template <class T> const T* FindAs(std::string_view key) {
    const PrefValue* v = Current()->Find(key);
    return v ? std::get_if<T>(v) : nullptr;
}

} // namespace

void Prefs::Use(std::unique_ptr<PrefsStore> store) {
    // Must come before the assignment below, which destroys the old store; its commit still counts
    // in Stored.
    CommitCurrent();
    auto& current = Current();
    current = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}

PrefsStore& Prefs::Store() { return *Current(); }

int32_t Prefs::GetInt(std::string_view key, int32_t def) {
    const auto* v = FindAs<int32_t>(key);
    return v ? *v : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
    const auto* v = FindAs<float>(key);
    return v ? *v : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    const auto* v = FindAs<std::string>(key);
    return v ? *v : std::string(def);
}

void Prefs::SetInt(std::string_view key, int32_t v) { Current()->Set(key, PrefValue(v)); }
void Prefs::SetFloat(std::string_view key, float v) { Current()->Set(key, PrefValue(v)); }
void Prefs::SetString(std::string_view key, std::string_view v) {
    // Builds the string in place inside the variant, so the view's characters are copied once.
    Current()->Set(key, PrefValue(std::in_place_type<std::string>, v));
}

bool Prefs::HasKey(std::string_view key) { return Current()->Find(key) != nullptr; }
void Prefs::DeleteKey(std::string_view key) { Current()->Delete(key); }
void Prefs::DeleteAll() { Current()->DeleteAll(); }
void Prefs::CommitFrame() { CommitCurrent(); }
uint64_t Prefs::StoredCommits() { return Stored(); }

} // namespace eng

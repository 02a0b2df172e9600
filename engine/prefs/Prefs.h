// Prefs: the key-value preference store (ints, floats and strings by exact key).
//
// One store is current for the process. Game code uses the static facade; the platform picks the
// store at start-up: SqlitePrefsStore for a file, MemoryPrefsStore for tests and `--prefs :memory:`.
// A read always sees every earlier write. The file store keeps writes in memory and commits them
// together when the frame ends (CommitFrame), so a crash never leaves half of one frame's writes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// A stored value: exactly one of int32, float or string.
using PrefValue = std::variant<int32_t, float, std::string>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    /// The value under `key`, or nullptr when absent.
    virtual const PrefValue* Find(std::string_view key) const = 0;
    /// Stores `value` under `key`, replacing a value of any type; visible to the next Find at once.
    virtual void Set(std::string_view key, PrefValue value) = 0;
    /// Removes `key`; removing an absent key does nothing.
    virtual void Delete(std::string_view key) = 0;
    /// Removes every key.
    virtual void DeleteAll() = 0;
    /// Every key and value, sorted by key (for `dump` and tests).
    virtual std::vector<std::pair<std::string, PrefValue>> All() const = 0;
    /// Makes every write since the last commit durable, as one transaction. No-op for memory.
    /// True when it wrote to lasting storage (a platform that must copy the file elsewhere to keep
    /// it, as a browser does, acts on that).
    virtual bool Commit() { return false; }
};

class Prefs {
public:
    /// Makes `store` current; the previous store is committed and closed. nullptr means a fresh memory store.
    static void Use(std::unique_ptr<PrefsStore> store);
    /// The current store (a memory store when none was set).
    static PrefsStore& Store();

    /// Reads return `def` when the key is absent or holds another type.
    static int32_t GetInt(std::string_view key, int32_t def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = {});
    /// Writes replace whatever the key held, of any type; durable after the next CommitFrame.
    static void SetInt(std::string_view key, int32_t v);
    static void SetFloat(std::string_view key, float v);
    static void SetString(std::string_view key, std::string_view v);
    /// True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes the key; durable after the next CommitFrame.
    static void DeleteKey(std::string_view key);
    /// Removes every key; durable after the next CommitFrame.
    static void DeleteAll();
    /// Called by the frame loop after end-of-frame destruction, and at quit.
    static void CommitFrame();
    /// How many commits so far wrote to lasting storage (CommitFrame, and the commit of a store
    /// replaced by Use). A platform compares it between frames to learn that the profile changed.
    static uint64_t StoredCommits();
};

} // namespace eng

// PrefsEncoding: how booleans and boolean arrays live in the int-only preference store.
//
// These key layouts are the save-file format: changing a prefix or the element numbering orphans
// every player's owned characters and dresses, so they are fixed here once.
//   bool b under K          -> int 1/0 under BoolPrefix + K
//   bool array A under K    -> length as int under ArrLenPrefix + K,
//                              element i as a bool (above) under ArrElemPrefix + K + decimal(i)
// Every prefix contains ':', which no plain profile key does, so an encoded key can never land on
// a plain one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PrefsEncoding {
public:
    static constexpr std::string_view BoolPrefix = "meadow:bool:";
    static constexpr std::string_view ArrLenPrefix = "meadowArr:Bool:L:";
    static constexpr std::string_view ArrElemPrefix = "meadowArr:Bool:";
    /// The longest array a read builds: far above any list of characters, dresses or letters, so
    /// a stored length beyond it is a hand-edited or damaged profile, not one the game wrote.
    static constexpr int32_t MaxArrayLength = 4096;

    /// The store key holding the boolean `key`.
    static std::string BoolKey(std::string_view key);
    /// The store key holding the length of the boolean array `key`.
    static std::string ArrayLengthKey(std::string_view key);
    /// The store key holding element `index` of the boolean array `key` (already bool-prefixed).
    static std::string ArrayElementKey(std::string_view key, size_t index);

    /// `def` when nothing (or the marker 2) is stored; otherwise true exactly when the int is 1.
    static bool GetBool(std::string_view key, bool def);
    static void SetBool(std::string_view key, bool value);

    /// The stored array; empty when never written (a negative stored length, or one beyond
    /// MaxArrayLength, also reads as empty).
    static std::vector<bool> GetBoolArray(std::string_view key);
    /// Writes the length, then every element in index order. Elements past a shorter new length
    /// are left in the store: they are never read, and deleting them would cost a write per slot.
    static void SetBoolArray(std::string_view key, const std::vector<bool>& values);
};

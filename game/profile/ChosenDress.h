// ChosenDress: the dress each character last chose, kept in the profile under one key per
// character ("ChosenDress0", "ChosenDress1": a dress index, 0 to 11). The dress itself lives on the
// character's shared materials; this is what puts it back on at the next launch.
#pragma once
#include <optional>
#include <string>

namespace ChosenDress {

/// The key of `character`'s chosen dress.
std::string Key(int character);
/// The dress `character` last chose, when one is stored that is one of its own
/// (`firstDress` .. `firstDress` + `count` - 1) and owned (the first comes with the character, the
/// others must be in "OwnedDresses"). A stored value that is not gives nullopt and one log line.
std::optional<int> Stored(int character, int firstDress, int count);
/// Keeps `dress` as `character`'s choice (written only when it changes).
void Store(int character, int dress);

} // namespace ChosenDress

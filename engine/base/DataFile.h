// DataFile: the whole text of one of the game's data files (blocks, phrases, settings).
#pragma once
#include <optional>
#include <string>

namespace eng {

/// The file's bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadDataFile(const std::string& path);

} // namespace eng

/*
 * Copies a file into one string in binary mode, so line endings arrive untranslated.
 */
#include "engine/base/DataFile.h"

#include <fstream>
#include <sstream>

namespace eng {

std::optional<std::string> ReadDataFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets failbit on `text` only, so it still gives an empty string.
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

} // namespace eng

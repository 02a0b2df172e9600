// The game's own sources as text, for the tests that read the code itself (the include rules, the
// names methods are called by): every .h and .cpp below the named top folders, by path from the
// source root.
#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace testing_sources {

/// path from the root ("game/core/PlayerScript.cpp") -> the file's text
using Sources = std::map<std::string, std::string>;

inline Sources ReadSources(const std::filesystem::path& root, std::initializer_list<const char*> tops) {
    Sources src;
    for (const char* top : tops)
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            src[std::filesystem::relative(e.path(), root).generic_string()] = text.str();
        }
    return src;
}

/// One indented line per entry, for a failure message.
inline std::string Lines(const std::set<std::string>& s) {
    std::string out;
    for (const auto& x : s) out += "  " + x + "\n";
    return out;
}

} // namespace testing_sources

// The shipped phrase table as the text tests walk it: every phrase name, in the file's order.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ui/LocalizedText.h"

/// Every phrase name of the shipped table (the loaded table has no list of them).
inline std::vector<std::string> ShippedPhraseNames() {
    std::ifstream in(ShippedPhrasesPath());
    std::stringstream s;
    s << in.rdbuf();
    const auto doc = nlohmann::json::parse(s.str());
    std::vector<std::string> out;
    for (const auto& [name, texts] : doc["phrases"].items()) out.push_back(name);
    return out;
}

// The include graph of the game's sources keeps its layers and has no circles.
//
// Read from the real tree (MR_SOURCE_DIR): every `#include "…"` of app/, engine/, platform/, game/
// and content/. The graph is checked at three grains:
//   - headers: no header reaches itself through other headers;
//   - components outside engine/ (X.h and X.cpp in one folder are one unit): no circle;
//   - engine folders (engine/object, engine/time, …, and engine/ itself, each one unit): no circle;
// and the layers: engine/ includes nothing of platform/, game/, content/ or app/; platform/ nothing
// of game/, content/ or app/; game/ nothing of content/ or app/; content/ nothing of app/; the run
// (game/core, game/track) nothing of the HUD and menus (game/ui).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/SourceTree.h"

namespace {

namespace fs = std::filesystem;
using testing_sources::Sources;
using Graph = std::map<std::string, std::set<std::string>>;

struct LayerRule {
    std::string from;
    std::vector<std::string> mustNotInclude;
};
const std::vector<LayerRule> kLayers = {
    {"engine/", {"platform/", "game/", "content/", "app/"}},
    {"platform/", {"game/", "content/", "app/"}},
    {"game/", {"content/", "app/"}},
    {"content/", {"app/"}},
    {"game/core/", {"game/ui/"}},
    {"game/track/", {"game/ui/"}},
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool IsHeader(const std::string& p) { return p.ends_with(".h"); }
std::string Unit(const std::string& p) { return fs::path(p).replace_extension().generic_string(); }
std::string Folder(const std::string& p) { return fs::path(p).parent_path().generic_string(); }

// Each file's quoted includes that name a file of the set: beside the includer first, then from the root.
Graph FileIncludes(const Sources& src) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    Graph g;
    for (const auto& [path, text] : src) {
        g[path];
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            for (const fs::path& base : {fs::path(path).parent_path(), fs::path()}) {
                const std::string target = (base / m[1].str()).lexically_normal().generic_string();
                if (src.count(target)) {
                    g[path].insert(target);
                    break;
                }
            }
        }
    }
    return g;
}

// The strongly connected parts of more than one node (or a node that includes itself), each sorted.
std::vector<std::vector<std::string>> Circles(const Graph& g) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> out;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = g.find(v); it != g.end())
            for (const auto& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::vector<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.push_back(w);
        } while (w != v);
        const auto self = g.find(v);
        if (part.size() > 1 || (self != g.end() && self->second.count(v))) {
            std::sort(part.begin(), part.end());
            out.push_back(part);
        }
    };
    for (const auto& [v, _] : g)
        if (!index.count(v)) visit(v);
    return out;
}

// The graph of units that `unitOf` gives ("" leaves a file out); a file's edges to its own unit drop.
Graph Collapse(const Graph& files, const std::function<std::string(const std::string&)>& unitOf) {
    Graph g;
    for (const auto& [from, targets] : files) {
        const std::string a = unitOf(from);
        if (a.empty()) continue;
        g[a];
        for (const auto& to : targets)
            if (const std::string b = unitOf(to); !b.empty() && b != a) g[a].insert(b);
    }
    return g;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// Every violation of the rules above, one line each.
std::set<std::string> Violations(const Sources& src) {
    const Graph files = FileIncludes(src);
    std::set<std::string> out;

    Graph headers;
    for (const auto& [from, targets] : files) {
        if (!IsHeader(from)) continue;
        headers[from];
        for (const auto& to : targets)
            if (IsHeader(to)) headers[from].insert(to);
    }
    for (const auto& c : Circles(headers)) out.insert("header circle: " + Joined(c));

    const Graph components = Collapse(files, [](const std::string& p) { return StartsWith(p, "engine/") ? "" : Unit(p); });
    for (const auto& c : Circles(components)) out.insert("component circle: " + Joined(c));

    const Graph folders = Collapse(files, [](const std::string& p) { return StartsWith(p, "engine/") ? Folder(p) : ""; });
    for (const auto& c : Circles(folders)) out.insert("engine folder circle: " + Joined(c));

    for (const auto& [from, targets] : files)
        for (const auto& rule : kLayers) {
            if (!StartsWith(from, rule.from)) continue;
            for (const auto& to : targets)
                for (const auto& banned : rule.mustNotInclude)
                    if (StartsWith(to, banned)) out.insert("layer: " + from + " includes " + to);
        }
    return out;
}

Sources ReadTree(const fs::path& root) {
    return testing_sources::ReadSources(root, {"app", "engine", "platform", "game", "content"});
}

using testing_sources::Lines;

TEST(IncludeRulesTest, TheSourceTreeKeepsItsLayersAndHasNoCircles) {
    const Sources src = ReadTree(MR_SOURCE_DIR);
    ASSERT_GT(src.size(), 100u) << "the sources were not found under " << MR_SOURCE_DIR;
    const std::set<std::string> found = Violations(src);
    EXPECT_TRUE(found.empty()) << "include rules broken:\n" << Lines(found);
}

// The checker itself, on small trees: each rule is found, and the sound shapes around it are not.
TEST(IncludeRulesTest, FindsEachKindOfViolationInASmallTree) {
    struct Case {
        const char* what;
        Sources src;
        std::set<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a header circle through a template helper at the end of a header",
         {{"engine/a/A.h", "#include \"engine/a/B.h\"\n"}, {"engine/a/B.h", "class B;\n#include \"A.h\"\n"}},
         {"header circle: engine/a/A.h engine/a/B.h"}},
        {"two components that use each other only from their .cpp files",
         {{"game/x/P.h", ""}, {"game/x/P.cpp", "#include \"game/x/Q.h\"\n"},
          {"game/x/Q.h", ""}, {"game/x/Q.cpp", "#include \"game/x/P.h\"\n"}},
         {"component circle: game/x/P game/x/Q"}},
        {"a component's own header and source are one unit, not a circle",
         {{"game/x/P.h", "#include \"game/x/P.cpp\"\n"}, {"game/x/P.cpp", "#include \"game/x/P.h\"\n"}},
         {}},
        {"engine folders that reach each other through different files",
         {{"engine/a/A.cpp", "#include \"engine/b/B.h\"\n"}, {"engine/b/B.h", ""},
          {"engine/b/C.cpp", "#include \"engine/a/D.h\"\n"}, {"engine/a/D.h", ""}},
         {"engine folder circle: engine/a engine/b"}},
        {"a lower layer that reaches up",
         {{"engine/a/A.cpp", "#include \"game/x/P.h\"\n"}, {"game/x/P.h", ""},
          {"game/core/R.cpp", "  #  include \"game/ui/S.h\"\n"}, {"game/ui/S.h", ""},
          {"game/ui/T.cpp", "#include \"game/core/U.h\"\n"}, {"game/core/U.h", ""}},
         {"layer: engine/a/A.cpp includes game/x/P.h", "layer: game/core/R.cpp includes game/ui/S.h"}},
        {"system includes and missing files are no edges",
         {{"engine/a/A.h", "#include <vector>\n#include \"generated/Version.h\"\n"}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Violations(c.src), c.expected) << c.what;
}

} // namespace

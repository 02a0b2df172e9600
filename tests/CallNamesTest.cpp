// Every method the game calls by name is one its class exposes.
//
// The game's code names such a method only through a constant its class declares
// (`static constexpr eng::CallName<Owner> kName{"Name"};`), so a misspelt constant does not
// compile. What is left to check is what the compiler cannot see: that each declared name is
// really exposed by its class (each scene is built headless and asked), and that no call site in
// game/, content/ or app/ passes a bare literal instead (the real sources are read, MR_SOURCE_DIR).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Scheduler.h"
#include "tests/SourceTree.h"
#include "tests/game/GameFixture.h"

namespace {

namespace fs = std::filesystem;

struct Declared {
    std::string owner, constant, text, file;
};

struct Scan {
    std::vector<Declared> declared;
    std::set<std::string> literals; // "file: call(\"name\"" for each call by a bare literal
    std::vector<std::string> problems;
};

const std::regex kDeclaration(R"re(constexpr\s+(?:eng::)?CallName<\s*(\w+)\s*>\s+(\w+)\s*\{\s*"([^"]*)"\s*\})re");
const std::regex kLiteralCall(R"re(\b(Expose|Invoke|InvokeRepeating|CancelInvoke|IsInvoking|CallByName)\s*\(\s*"([^"]*)")re");
const std::regex kLiteralName(R"re(CallName<[^>]*>\s*[({]\s*")re");

void ScanFile(const std::string& file, const std::string& text, Scan& out) {
    for (std::sregex_iterator it(text.begin(), text.end(), kDeclaration), end; it != end; ++it) {
        const Declared d{(*it)[1], (*it)[2], (*it)[3], file};
        if (d.constant != "k" + d.text)
            out.problems.push_back(file + ": " + d.constant + " names \"" + d.text + "\"; call it k" + d.text);
        out.declared.push_back(d);
    }
    for (std::sregex_iterator it(text.begin(), text.end(), kLiteralCall), end; it != end; ++it)
        out.literals.insert(file + ": " + (*it)[1].str() + "(\"" + (*it)[2].str() + "\"");
    // A name made on the spot, outside a declaration, is a bare literal too.
    const std::string rest = std::regex_replace(text, kDeclaration, "");
    for (std::sregex_iterator it(rest.begin(), rest.end(), kLiteralName), end; it != end; ++it)
        out.problems.push_back(file + ": a CallName made outside its class's declarations: " + it->str());
}

Scan ScanTree(const fs::path& root) {
    Scan scan;
    for (const auto& [path, text] : testing_sources::ReadSources(root, {"game", "content", "app"})) ScanFile(path, text, scan);
    return scan;
}

using testing_sources::Lines;

class CallNamesTest : public GameTest {};

TEST_F(CallNamesTest, NoCallSiteOfTheGameUsesABareLiteral) {
    const Scan scan = ScanTree(MR_SOURCE_DIR);
    ASSERT_GT(scan.declared.size(), 20u) << "the sources were not found under " << MR_SOURCE_DIR;
    for (const auto& p : scan.problems) ADD_FAILURE() << p;
    EXPECT_TRUE(scan.literals.empty())
        << "calls by a bare literal; declare the name beside its class and use the constant:\n" << Lines(scan.literals);
}

TEST_F(CallNamesTest, EveryDeclaredNameIsExposedByItsClassInTheScenesThatBuildIt) {
    const Scan scan = ScanTree(MR_SOURCE_DIR);
    ASSERT_GT(scan.declared.size(), 20u) << "the sources were not found under " << MR_SOURCE_DIR;

    // What each class built by a scene exposes, by its readable name ("PlayerScript",
    // "(anonymous namespace)::DemoPlayerPose").
    std::map<std::string, std::set<std::string>> exposed;
    for (int i = 0; i < eng::SceneManager::SceneCount(); ++i) {
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow(i));
        Frames(2); // the start steps: the run lays its ring and fills its pools in them
        eng::SceneManager::ForEachObject([&](eng::GameObject& g) {
            for (const auto& c : g.components()) {
                auto& names = exposed[c->ClassName()];
                for (const auto& [name, _] : eng::Scheduler::TableFor(typeid(*c))) names.insert(name);
            }
        });
    }
    const auto exposedBy = [&](const std::string& owner) -> const std::set<std::string>* {
        for (const auto& [cls, names] : exposed)
            if (cls == owner || cls.ends_with("::" + owner)) return &names;
        return nullptr;
    };
    for (const auto& d : scan.declared) {
        const auto* names = exposedBy(d.owner);
        if (!names) {
            ADD_FAILURE() << d.file << ": " << d.owner << " declares \"" << d.text << "\" but no scene builds one";
            continue;
        }
        EXPECT_TRUE(names->count(d.text)) << d.file << ": " << d.owner << "::" << d.constant << " (\"" << d.text
                                          << "\") is declared but " << d.owner << " does not expose it";
    }
}

// The scan itself, on small texts: each way of slipping a literal past the declared names is seen.
TEST(CallNamesScanTest, SeesLiteralsAndNamesMadeOnTheSpot) {
    struct Case {
        const char* what;
        const char* text;
        size_t declared, literals, problems;
    };
    const std::vector<Case> cases = {
        {"a declaration and its use", "static constexpr eng::CallName<Hammer> kUp{\"Up\"};\nInvoke(kUp, 1.0f);", 1, 0, 0},
        {"a bare literal", "pac->CancelInvoke( \"PlayRunAnimation\");", 0, 1, 0},
        {"a name made at the call site", "Invoke(eng::CallName<Hammer>{\"Up\"}, 1.0f);", 0, 0, 1},
        {"a constant named after another text", "static constexpr CallName<Hammer> kDown{\"Up\"};", 1, 0, 1},
    };
    for (const auto& c : cases) {
        Scan scan;
        ScanFile("game/x/X.cpp", c.text, scan);
        EXPECT_EQ(scan.declared.size(), c.declared) << c.what;
        EXPECT_EQ(scan.literals.size(), c.literals) << c.what;
        EXPECT_EQ(scan.problems.size(), c.problems) << c.what;
    }
}

} // namespace

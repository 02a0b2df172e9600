/*
 * Turns JSON text into checked block data and then into prefabs for the block manager. Load
 * fetches the text and Parse does the rest: a Reader converts each block, the counts are compared
 * with the manager's split, repeated names are refused, and only then are prefabs built. A failed
 * check throws, so the caller never receives a half-filled library. Prefab 0 belongs to the first
 * block and prefab i + 1 to blocks_[i], an offset the accessors depend on.
 */
#include "game/track/BlockLibrary.h"

#include "engine/base/DataFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/object/GameObject.h"
#include "game/track/BlockManager.h"
#include "game/track/BlockScript.h"
#include "game/track/GenerateCoinsInBlock.h"

using nlohmann::json;

namespace {
// Both tables are indexed by lane number, 0 to 2. The keys are the spelling the file must use, the
// words are only for messages, so "center" and "centre" differ on purpose.
constexpr std::array<const char*, 3> kLaneKeys = {"left", "center", "right"};
constexpr std::array<const char*, 3> kLaneWords = {"left", "centre", "right"};

// Converts one block at a time and throws at the first problem. It keeps only a reference to the
// source name, so that string must outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // Being noreturn, it lets the callers use an iterator or optional straight after its check,
    // without an else branch.
    [[noreturn]] void Fail(const std::string& what) const { throw BlockFileError(source_ + ": " + what); }

    // Place says where the block sits in the file and identifies it until its name is known; after
    // that, messages carry both.
    BlockData Block(const json& j, const std::string& place) const {
        if (!j.is_object()) Fail(place + " is not a block (an object with a name and three lanes)");
        const auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) Fail(place + " has no \"name\"");
        BlockData b;
        b.name = name->get<std::string>();
        const std::string label = "block \"" + b.name + "\" (" + place + ")";
        // Runs before the lanes are read, so a lane misspelled as "centre" is reported as an
        // unknown key instead of a missing lane.
        for (const auto& [key, value] : j.items()) {
            const bool known = key == "name" || key == "about" || key == "left" || key == "center" || key == "right";
            if (!known) Fail(label + ": unknown key \"" + key + "\"");
        }
        if (const auto about = j.find("about"); about != j.end()) {
            if (!about->is_string()) Fail(label + ": \"about\" is not a text");
            b.about = about->get<std::string>();
        }
        for (size_t lane = 0; lane < 3; ++lane) b.lanes[lane] = Lane(j, lane, label);
        const size_t l = b.lanes[0].size(), c = b.lanes[1].size(), r = b.lanes[2].size();
        if (l != c || c != r) {
            // The shortest lane ends first, so the row after it is the first with a missing cell.
            // Lanes of 4, 3 and 4 rows give shortest 3, and the message names row 4.
            const size_t shortest = std::min({l, c, r});
            Fail(label + ", row " + std::to_string(shortest + 1) + ": the lanes have " + std::to_string(l) + ", " +
                 std::to_string(c) + " and " + std::to_string(r) + " rows; each lane needs a cell in every row");
        }
        // The lanes are equal in length by now, so the left one stands for all three.
        const auto rows = static_cast<int32_t>(l);
        if (rows > BlockLibrary::kMaxRows)
            Fail(label + ", row " + std::to_string(BlockLibrary::kMaxRows + 1) + ": a block has at most " +
                 std::to_string(BlockLibrary::kMaxRows) + " rows, this one " + std::to_string(rows));
        if (rows < BlockLibrary::kMinRows)
            Fail(label + ": a block has at least " + std::to_string(BlockLibrary::kMinRows) + " rows, this one " +
                 std::to_string(rows));
        return b;
    }

private:
    std::vector<ItemType> Lane(const json& block, size_t lane, const std::string& label) const {
        const auto it = block.find(kLaneKeys[lane]);
        if (it == block.end()) Fail(label + ": no \"" + std::string(kLaneKeys[lane]) + "\" lane");
        if (!it->is_array()) Fail(label + ": the \"" + std::string(kLaneKeys[lane]) + "\" lane is not a list of cells");
        std::vector<ItemType> cells;
        for (size_t row = 0; row < it->size(); ++row) {
            const json& cell = (*it)[row];
            // Rows are counted from 1 in messages but from 0 in the data.
            const std::string where = label + ", row " + std::to_string(row + 1) + ", " + kLaneWords[lane] + " lane";
            if (!cell.is_string()) Fail(where + ": " + cell.dump() + " is not a kind name");
            const auto kind = ItemTypeFromName(cell.get<std::string>());
            if (!kind) Fail(where + ": unknown kind \"" + cell.get<std::string>() + "\"");
            cells.push_back(*kind);
        }
        return cells;
    }

    const std::string& source_;
};
} // namespace

// Works on a copy and leaves the centre lane alone, so mirroring twice gives back the original
// lanes.
BlockData BlockData::Mirrored() const {
    BlockData m = *this;
    std::swap(m.lanes[0], m.lanes[2]);
    return m;
}

std::string BlockLibrary::ShippedPath() { return std::string(MR_CONTENT_DIR) + "/data/blocks.json"; }

BlockLibrary BlockLibrary::Load(const std::string& path) {
    const auto text = eng::ReadDataFile(path);
    if (!text) throw BlockFileError(path + ": cannot be read");
    return Parse(*text, path);
}

BlockLibrary BlockLibrary::Parse(std::string_view text, const std::string& source) {
    const Reader read(source);
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // The library's own text says where ("at line 3, column 7"); only its prefix is noise.
        std::string what = e.what();
        // The prefix is cut only if the text starts with it and its closing bracket is found;
        // otherwise the whole message is kept.
        if (const auto end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what = what.substr(end + 2);
        read.Fail("not JSON: " + what);
    }
    if (!doc.is_object()) read.Fail("the file holds no object with \"firstBlock\" and \"thirds\"");
    for (const auto& [key, value] : doc.items())
        if (key != "firstBlock" && key != "thirds" && key != "about") read.Fail("unknown key \"" + key + "\"");

    BlockLibrary lib;
    const auto first = doc.find("firstBlock");
    if (first == doc.end()) read.Fail("no \"firstBlock\"");
    lib.first_ = read.Block(*first, "firstBlock");

    const auto thirds = doc.find("thirds");
    if (thirds == doc.end() || !thirds->is_array() || thirds->size() != 3)
        read.Fail("\"thirds\" must be a list of three lists of blocks, easiest first");
    // Blocks are appended third by third, so blocks_ stays in difficulty order and thirds_ holds
    // the length of each stretch.
    for (size_t t = 0; t < 3; ++t) {
        const json& third = (*thirds)[t];
        const std::string name = "third " + std::to_string(t + 1);
        if (!third.is_array()) read.Fail(name + " is not a list of blocks");
        if (third.empty()) read.Fail(name + " holds no block");
        for (size_t i = 0; i < third.size(); ++i)
            lib.blocks_.push_back(read.Block(third[i], name + ", block " + std::to_string(i + 1)));
        lib.thirds_[t] = static_cast<int32_t>(third.size());
    }

    // The manager splits its list by L / 3 and gives the remainder to the last third; the file's
    // thirds must come out the same or blocks would change difficulty on the way in.
    const auto total = static_cast<int32_t>(lib.blocks_.size());
    // With 11 blocks the share is 3, so the file must hold 3, 3 and 5. A split of 3, 4 and 4 is
    // refused, because the manager would count the fourth block of the second third as one of the
    // hardest.
    const int32_t share = total / 3;
    if (lib.thirds_[0] != share || lib.thirds_[1] != share)
        read.Fail("the thirds hold " + std::to_string(lib.thirds_[0]) + ", " + std::to_string(lib.thirds_[1]) + " and " +
                  std::to_string(lib.thirds_[2]) + " blocks, but the score ranges split " + std::to_string(total) +
                  " blocks as " + std::to_string(share) + ", " + std::to_string(share) + " and " +
                  std::to_string(total - 2 * share) + ": the first two must be equal and the last at most 2 larger");

    // Starting with the first block's name means a normal block may not reuse it either.
    std::set<std::string> seen{lib.first_.name};
    for (const BlockData& b : lib.blocks_)
        if (!seen.insert(b.name).second) read.Fail("block \"" + b.name + "\" appears twice; names tell blocks apart in reports");
    lib.MakePrefabs();
    return lib;
}

void BlockLibrary::MakePrefabs() {
    prefabs_.clear();
    auto make = [this](const BlockData& b) {
        // The lanes are captured by value, so the builder does not depend on blocks_ or on where
        // the library has been moved.
        auto build = [lanes = b.lanes](eng::GameObject& root) {
            auto& script = root.AddComponent<BlockScript>();
            script.leftLaneItem = lanes[0];
            script.centerLaneItem = lanes[1];
            script.rightLaneItem = lanes[2];
            // After the script: start steps run in the order the components were added, so the
            // coin rows are laid on the block as mirrored.
            root.AddComponent<GenerateCoinsInBlock>();
        };
        prefabs_.push_back(std::make_unique<eng::Prefab>(eng::Prefab{b.name, true, build}));
    };
    // Must come before the loop, because firstPrefab takes the front entry and prefab(i) skips it.
    make(first_);
    for (const BlockData& b : blocks_) make(b);
}

void BlockLibrary::FillManager(BlockManager& manager) const {
    manager.firstBlock = &firstPrefab();
    // Clearing first makes a second call replace the list instead of doubling it. The pointers
    // handed over remain owned by the library.
    manager.blockPrefabs.clear();
    for (size_t i = 0; i < blocks_.size(); ++i) manager.blockPrefabs.push_back(&prefab(i));
}

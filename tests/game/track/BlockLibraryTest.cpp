// Reading the block file: the shipped one, and every way a file is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/track/BlockLibrary.h"
#include "game/track/BlockManager.h"
#include "tests/EngineFixture.h"

namespace {
// `extra` goes in just before the closing brace, so it must bring its own leading comma, as the
// misspelt key case does. The lanes are pasted in as raw JSON text, which lets a case pass a
// broken one.
std::string Block(const std::string& name, const std::string& l, const std::string& c, const std::string& r,
                  const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "left": )" + l + R"(, "center": )" + c + R"(, "right": )" + r + extra + "}";
}
const std::string kTwo = R"(["None", "Box"])";
// A lane of `n` empty cells.
std::string Cells(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += i ? ", \"None\"" : "\"None\"";
    return s + "]";
}
std::string Plain(const std::string& name) { return Block(name, kTwo, kTwo, kTwo); }
// Each third is the text inside one list's brackets, so a caller with several blocks joins them
// with commas. The counts must also match the split the library demands, which is 1, 1 and 1 for
// three blocks.
std::string File(const std::string& first, const std::string& t1, const std::string& t2, const std::string& t3) {
    return R"({"firstBlock": )" + first + R"(, "thirds": [[)" + t1 + "], [" + t2 + "], [" + t3 + "]]}";
}
class BlockLibraryTest : public EngineTest {};
} // namespace

TEST_F(BlockLibraryTest, ShippedFileLoadsWithThirtyBlocksInThirdsTheManagerSplitsAlike) {
    const BlockLibrary lib = BlockLibrary::Load(BlockLibrary::ShippedPath());
    ASSERT_GE(lib.blocks().size(), 30u);
    const auto t = lib.thirds();
    const auto total = static_cast<int32_t>(lib.blocks().size());
    for (int k = 0; k < 3; ++k) {
        // The scores 0, 2000 and 5000 fall one into each range. A range is half open, so its start
        // must equal the number of blocks in the thirds before it, and its length the third's own
        // count.
        const auto [from, to] = BlockManager::RangeForScore(k == 0 ? 0 : k == 1 ? 2000 : 5000, total);
        const int32_t start = k == 0 ? 0 : k == 1 ? t[0] : t[0] + t[1];
        EXPECT_EQ(from, start) << "third " << k + 1;
        EXPECT_EQ(to - from, t[static_cast<size_t>(k)]) << "third " << k + 1;
    }
    // Difficulty rises: the share of cells holding something the runner must deal with grows
    // from third to third (a file put together out of order shows here first).
    double previous = -1.0;
    // `blocks()` is one flat list across the thirds, so this index keeps running from one third
    // into the next and is not reset.
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        int busy = 0, cells = 0;
        for (int32_t i = 0; i < t[static_cast<size_t>(k)]; ++i, ++at)
            for (const auto& lane : lib.blocks()[at].lanes)
                for (ItemType c : lane) {
                    busy += c != ItemType::None && c != ItemType::FlowerSmall && c != ItemType::MediumTree;
                    ++cells;
                }
        const double share = busy / static_cast<double>(cells);
        // The comparison is strict, so equal shares fail. The starting value of -1 lets the first
        // third pass whatever its share is.
        EXPECT_GT(share, previous) << "third " << k + 1 << " is no busier than the one before";
        previous = share;
    }
    for (const BlockData& b : lib.blocks()) EXPECT_FALSE(b.about.empty()) << b.name << " says nothing of what to do";
}

TEST_F(BlockLibraryTest, TemplatesCarryTheirLanesAndFillTheManager) {
    // Four blocks split as 4 / 3 = 1, 1 and the remaining 2, which is why the last list gets two
    // of them.
    const BlockLibrary lib = BlockLibrary::Parse(
        File(Block("Gate", R"(["None", "Stone"])", R"(["Box", "None"])", R"(["Nut", "Mushroom"])"), Plain("A"),
             Plain("B"), Plain("C") + "," + Plain("D")),
        "f.json");
    EXPECT_EQ(lib.firstBlock().lanes[2], (std::vector<ItemType>{ItemType::Nut, ItemType::Mushroom}));
    EXPECT_EQ(lib.firstBlock().Mirrored().lanes[0], lib.firstBlock().lanes[2]);
    EXPECT_EQ(lib.thirds(), (std::array<int32_t, 3>{1, 1, 2}));
    auto& manager = eng::GameObject::Create("BlockManager").AddComponent<BlockManager>();
    lib.FillManager(manager);
    EXPECT_EQ(manager.firstBlock->name, "Gate");
    ASSERT_EQ(manager.blockPrefabs.size(), 4u);
    // The manager's list runs through the thirds in file order, A, B, C, D, so index 3 is the
    // second block of the last third.
    EXPECT_EQ(manager.blockPrefabs[3]->name, "D");
}

TEST_F(BlockLibraryTest, BadFileIsRefusedWithOneLineNamingFileBlockAndRow) {
    // Every fragment in `says` must appear in the message. Rows, thirds and blocks are counted
    // from 1 there: the unknown "Mushrom" at index 1 of its lane is reported as row 2.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> says;
    };
    // Valid blocks for the places a case doesn't test, so that its one mistake is what gets the
    // file refused. Their names differ because a repeated name is refused in its own right.
    const std::string p = Plain("P"), q = Plain("Q"), r = Plain("R");
    // A case that changes the number of blocks must keep the split in mind: 2, 1 and 1 is refused
    // because four blocks have to be split 1, 1 and 2. A block without a name can't be quoted, so
    // the message gives its third and position.
    const std::vector<Case> cases = {
        {"not JSON", R"({"firstBlock": )", {"not JSON", "line 1"}},
        {"not an object", "[1, 2]", {"no object"}},
        {"missing firstBlock", R"({"thirds": [[)" + p + "], [" + q + "], [" + r + "]]}", {"no \"firstBlock\""}},
        {"unknown kind", File(Block("Gate", R"(["None", "Mushrom"])", kTwo, kTwo), p, q, r),
         {"\"Gate\"", "row 2", "left lane", "unknown kind \"Mushrom\""}},
        {"kind of the wrong case", File(p, q, Block("Arch", kTwo, R"(["none", "Box"])", kTwo), r),
         {"\"Arch\"", "third 2", "row 1", "centre lane", "\"none\""}},
        {"a cell that is no name", File(p, q, r, Block("Num", kTwo, kTwo, R"(["None", 3])")),
         {"\"Num\"", "row 2", "right lane", "3"}},
        {"lanes of different lengths", File(p, Block("Long", kTwo, kTwo, R"(["None", "Box", "Stone"])"), q, r),
         {"\"Long\"", "third 1", "row 3", "2, 2 and 3 rows"}},
        {"one row", File(p, q, r, Block("Short", R"(["Box"])", R"(["None"])", R"(["None"])")), {"\"Short\"", "at least 2"}},
        {"ten rows", File(Block("Huge", Cells(10), Cells(10), Cells(10)), p, q, r), {"\"Huge\"", "firstBlock", "row 10", "at most 9"}},
        {"an empty third", R"({"firstBlock": )" + p + R"(, "thirds": [[)" + q + "], [], [" + r + "]]}",
         {"third 2 holds no block"}},
        {"two thirds only", R"({"firstBlock": )" + p + R"(, "thirds": [[)" + q + "], [" + r + "]]}", {"three lists"}},
        {"thirds the score ranges split otherwise", File(p, q + "," + Plain("S"), r, Plain("T")),
         {"2, 1 and 1", "split 4 blocks as 1, 1 and 2"}},
        {"a lane missing", File(p, q, R"({"name": "Two", "left": ["None", "Box"], "right": ["None", "Box"]})", r),
         {"\"Two\"", "no \"center\" lane"}},
        {"a misspelt key", File(p, q, r, Block("Typo", kTwo, kTwo, kTwo, R"(, "centre": [])")), {"\"Typo\"", "\"centre\""}},
        {"a block without a name", File(p, q, r, R"({"left": [], "center": [], "right": []})"), {"third 3, block 1", "no \"name\""}},
        {"two blocks of one name", File(p, q, r, Plain("Q")), {"\"Q\"", "twice"}},
    };
    for (const Case& c : cases) {
        try {
            BlockLibrary::Parse(c.text, "blocks.json");
            // Reached only when Parse returns normally. An exception of another type isn't caught
            // here and fails the test by itself.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const BlockFileError& e) {
            const std::string message = e.what();
            // A backward search from position 0 can match only at the very start, so this asks
            // whether the message begins with the file name given to Parse.
            EXPECT_EQ(message.rfind("blocks.json: ", 0), 0u) << c.what << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << c.what << ": more than one line";
            for (const std::string& s : c.says) EXPECT_NE(message.find(s), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST_F(BlockLibraryTest, UnreadableFileIsRefusedByPath) {
    const std::string path = "/nonexistent/meadow/blocks.json";
    try {
        BlockLibrary::Load(path);
        ADD_FAILURE() << "loaded a file that is not there";
    } catch (const BlockFileError& e) {
        // Load has no separate name for the file, so the full path must stand in front of the
        // message.
        EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    }
}

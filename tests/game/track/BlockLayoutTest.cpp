// Choosing blocks by score and laying their items from the run scene's real pools.
#include <array>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"
#include "game/track/BlockLibrary.h"
#include "game/track/BlockManager.h"
#include "game/track/BlockScript.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/game/GameFixture.h"

using eng::GameObject;
using eng::Vec3;

namespace {
// The choice alone: name-only templates, a score holder and a platform to lay on.
class BlockChoiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("RunState").AddComponent<RunState>(); // only its score is read here
        manager_ = &GameObject::Create("BlockManager").AddComponent<BlockManager>();
        platform_ = &GameObject::Create("Path # 0");
        first_ = {"First", true, nullptr};
    }
    void Templates(int n) {
        templates_.clear();
        manager_->blockPrefabs.clear();
        for (int i = 0; i < n; ++i)
            manager_->blockPrefabs.push_back(&templates_.emplace_back(eng::Prefab{fmt::format("B{}", i), true, nullptr}));
        manager_->firstBlock = &first_;
    }
    // Lays one block at `score` and answers which template it copied.
    std::string Next(int32_t score) {
        RunState::instance->score = score;
        manager_->GenerateBlock(*platform_);
        return manager_->blockContainer->transform().children().back()->gameObject().name;
    }
    BlockManager* manager_ = nullptr;
    GameObject* platform_ = nullptr;
    eng::Prefab first_;
    std::deque<eng::Prefab> templates_;
};
} // namespace

// With 10 templates the thirds are 10 / 3 = 3, 3 and the remaining 4: B0 to B2 up to score 1000,
// B3 to B5 up to 3000, B6 to B9 above that. With 2 templates, 2 / 3 is 0, so the first two ranges
// are empty and yield B0, while the last one covers both.
TEST_F(BlockChoiceTest, ScoreChoosesItsThirdAndEmptyRangesYieldTheirLowerBound) {
    struct Case {
        int32_t score, templates;
        std::set<std::string> chosen;
    };
    const Case cases[] = {
        {1000, 10, {"B0", "B1", "B2"}},
        {1001, 10, {"B3", "B4", "B5"}},
        {3000, 10, {"B3", "B4", "B5"}},
        {3001, 10, {"B6", "B7", "B8", "B9"}},
        {0, 1, {"B0"}},
        {2000, 1, {"B0"}},
        {5000, 1, {"B0"}},
        {500, 2, {"B0"}},
        {2500, 2, {"B0"}},
        {9000, 2, {"B0", "B1"}},
    };
    for (const Case& c : cases) {
        Templates(c.templates);
        // A fresh manager opens with the first block; clearing the flag makes the very first draw
        // follow the score.
        manager_->isFirstBlock = false;
        std::set<std::string> chosen;
        // The sets must match exactly, so every expected template has to turn up. If four are
        // drawn evenly, the chance that one is still missing after 120 draws is about 4 *
        // 0.75^120, which is negligible.
        for (int i = 0; i < 120; ++i) chosen.insert(Next(c.score));
        EXPECT_EQ(chosen, c.chosen) << "score " << c.score << " with " << c.templates << " templates";
    }
}

// The first-block flag is left as the manager starts with it. Score 5000 belongs to the last
// third, so the answer "First" shows that the flag outranks the score, and the 20 draws after it
// show that it applies to one block.
TEST_F(BlockChoiceTest, RunOpensWithTheFirstBlockWhateverTheScoreThenChoosesByScore) {
    Templates(10);
    EXPECT_EQ(Next(5000), "First");
    const std::set<std::string> last{"B6", "B7", "B8", "B9"};
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(last.count(Next(5000))) << "block " << i + 2;
}

TEST_F(BlockChoiceTest, TestBlocksAlternateFromTheStartIgnoringFirstBlockAndScore) {
    Templates(10);
    const eng::Prefab a{"TestA", true, nullptr}, b{"TestB", true, nullptr};
    // Test blocks replace both the opening block and the choice by score. The first-block flag is
    // still set here, so without them the first answer would be "First".
    manager_->testBlocks = {&a, &b};
    std::vector<std::string> got;
    for (int32_t score : {0, 5000, 1001, 3001, 0, 99999}) got.push_back(Next(score));
    EXPECT_EQ(got, (std::vector<std::string>{"TestA", "TestB", "TestA", "TestB", "TestA", "TestB"}));
}

TEST_F(BlockChoiceTest, BlockIsMadeUnderAllBlocksAtThePlatformUnrotated) {
    Templates(3);
    platform_->transform().SetPosition({5, 1, 300});
    // The platform is turned so that a block taking over its rotation would be noticed: a quarter
    // turn about y has a w of cos 45°, about 0.707.
    platform_->transform().SetEulerAngles({0, 90, 0});
    Next(0);
    GameObject& block = manager_->blockContainer->transform().children().back()->gameObject();
    EXPECT_EQ(manager_->blockContainer->name, "All Blocks");
    EXPECT_EQ(block.transform().position(), Vec3(5, 1, 300));
    // A unit quaternion whose w is 1 or -1 is no rotation at all; both signs mean the same, hence
    // the absolute value.
    EXPECT_NEAR(std::abs(block.transform().rotation().w), 1.0f, 1e-6f);
}

TEST_F(BlockChoiceTest, MissingTemplatesAreNamedNotLaidAsNothing) {
    Templates(0);
    // Templates points `firstBlock` at `first_`, so it has to be cleared after that call, not
    // before.
    manager_->firstBlock = nullptr;
    EXPECT_THROW(Next(0), std::runtime_error) << "no first block";
    EXPECT_THROW(Next(0), std::runtime_error) << "an empty list when a normal choice is due";
}

namespace {
// Layouts in the real run scene: its pools with the real item templates and its lane positions.
class BlockLayoutTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadRun();
    }
    // `cells` keeps one name per place, so of two items on the same spot only the last one read
    // remains there, while `items` counts both. `misplaced` stays set once a single item stands
    // off the grid.
    struct Laid {
        std::map<std::pair<int, int>, std::string> cells; // (lane, row) -> pool field
        size_t items = 0;
        bool misplaced = false;
    };
    // Lays `block` at `origin` and reads back where every switched-on item stands.
    Laid Lay(const eng::Prefab& block, Vec3 origin) {
        // The block is copied straight from its template, past the BlockManager, so a test gets
        // exactly the block it asks for. Its items are switched on during the frame that follows,
        // so Read must come after it.
        eng::Instantiate(block, origin);
        Frames(1); // the block's start step
        return Read(origin);
    }
    // What the last layout switched on, relative to `origin`; everything read is handed back.
    static Laid Read(Vec3 origin) {
        // Searches the pools rather than the block, because the items belong to the pools.
        // Switching each one off after reading matters for the result too: an item left on would
        // be counted again with the next layout.
        Laid out;
        const auto& lanes = GameManager::instance->lanePositions;
        for (const auto& f : ObjectPoolingManager::Fields()) {
            ObjectPooling& pool = *((*ObjectPoolingManager::instance).*(f.member));
            // The block's coin rows lie between the rows; GenerateCoinsInBlockTest reads those.
            const bool pickups = f.member == &ObjectPoolingManager::coinPool || f.member == &ObjectPoolingManager::gemPool;
            for (const auto& m : pool.objectArrayList) {
                if (!m || !m->activeSelf()) continue;
                if (pickups) {
                    m->SetActive(false);
                    continue;
                }
                const Vec3 p = m->transform().position() - origin;
                int lane = -1;
                // The match is exact, so `origin` should be a position that can be added and
                // subtracted without rounding, such as the whole numbers used here. An x that
                // matches no lane leaves -1, which counts as misplaced.
                for (int i = 0; i < 3; ++i)
                    if (p.x == lanes[static_cast<size_t>(i)]) lane = i;
                // Row 0 stands 20 past the origin and the others follow 20 apart: z 20 gives 0, z
                // 60 gives 2. An item at z 50 gives 1.5, which differs from its truncated value 1
                // and so counts as misplaced.
                const float row = (p.z - 20.0f) / 20.0f;
                out.misplaced |= lane < 0 || p.y != 0.0f || row != static_cast<float>(static_cast<int>(row));
                out.cells[{lane, static_cast<int>(row)}] = f.name;
                ++out.items;
                m->SetActive(false); // handed back, so the pools stay small across many layouts
            }
        }
        return out;
    }
    static std::string PoolName(BlockScript::PoolField field) {
        for (const auto& f : ObjectPoolingManager::Fields())
            if (f.member == field) return f.name;
        // The names in `cells` come from Fields() as well, so a pool that isn't listed there gets
        // a name that matches no cell.
        return "?";
    }
    // A library whose first block has the given lanes (JSON lists of kind names).
    static BlockLibrary Library(const std::string& left, const std::string& center, const std::string& right) {
        auto block = [](const std::string& name, const std::string& l, const std::string& c, const std::string& r) {
            return R"({"name": ")" + name + R"(", "left": )" + l + R"(, "center": )" + c + R"(, "right": )" + r + "}";
        };
        // The parser refuses an empty third, a block of one row and a repeated name, so each third
        // gets one block of two empty rows under its own name. They are never laid; the tests use
        // the first block.
        const std::string empty = R"(["None", "None"])";
        const std::string filler = block("A", empty, empty, empty);
        return BlockLibrary::Parse(R"({"firstBlock": )" + block("Fixture", left, center, right) + R"(, "thirds": [[)" +
                                       filler + "], [" + block("B", empty, empty, empty) + "], [" +
                                       block("C", empty, empty, empty) + "]]}",
                                   "fixture.json");
    }
};
} // namespace

TEST_F(BlockLayoutTest, EveryKindStandsInItsLaneAtRowsTwentyApart) {
    const BlockLibrary lib = Library(R"(["Mushroom", "FlowerArch", "LargeTree", "SmallTree"])",
                                     R"(["FlowerLarge", "FlowerMedium", "FlowerSmall", "None"])",
                                     R"(["Box", "Stone", "Nut", "MediumTree"])");
    const std::array<std::array<ItemType, 4>, 3> kinds = {{
        {ItemType::Mushroom, ItemType::FlowerArch, ItemType::LargeTree, ItemType::SmallTree},
        {ItemType::FlowerLarge, ItemType::FlowerMedium, ItemType::FlowerSmall, ItemType::None},
        {ItemType::Box, ItemType::Stone, ItemType::Nut, ItemType::MediumTree},
    }};
    const Laid laid = Lay(lib.firstPrefab(), {3, 0, 400});
    EXPECT_FALSE(laid.misplaced) << "an item off its lane or between rows";
    EXPECT_EQ(laid.items, 10u) << "None and MediumTree place nothing";
    // Mirroring is drawn at random, so the test first finds out which way the block was laid. Row
    // 0 has Mushroom on the left and Box on the right, so a mushroom pool in lane 2 means the
    // sides were swapped.
    const bool mirrored = laid.cells.count({2, 0}) && laid.cells.at({2, 0}).find("Mushroom") != std::string::npos;
    for (int lane = 0; lane < 3; ++lane)
        for (int row = 0; row < 4; ++row) {
            const int from = mirrored ? 2 - lane : lane;
            const auto pools = BlockScript::PoolsFor(kinds[static_cast<size_t>(from)][static_cast<size_t>(row)]);
            const auto it = laid.cells.find({lane, row});
            if (pools.empty()) {
                EXPECT_EQ(it, laid.cells.end()) << "lane " << lane << " row " << row;
                continue;
            }
            // This has to stop the test, because the iterator is dereferenced below. A kind may
            // draw from several pools, so the name found is checked against a set.
            ASSERT_NE(it, laid.cells.end()) << "lane " << lane << " row " << row;
            std::set<std::string> allowed;
            for (auto p : pools) allowed.insert(PoolName(p));
            EXPECT_TRUE(allowed.count(it->second)) << it->second << " in lane " << lane << " row " << row;
        }
}

TEST_F(BlockLayoutTest, MirroringSwapsTheSidesWithEvenOddsAndKeepsTheCentre) {
    const BlockLibrary lib = Library(R"(["Box", "None"])", R"(["Stone", "Stone"])", R"(["None", "Nut"])");
    const std::map<std::pair<int, int>, std::string> plain{
        {{0, 0}, "woodBox"}, {{1, 0}, "stonePool"}, {{1, 1}, "stonePool"}, {{2, 1}, "nutPool"}};
    const std::map<std::pair<int, int>, std::string> mirror{
        {{2, 0}, "woodBox"}, {{1, 0}, "stonePool"}, {{1, 1}, "stonePool"}, {{0, 1}, "nutPool"}};
    eng::Random::Seed(7);
    int mirrored = 0;
    constexpr int kBlocks = 200;
    for (int i = 0; i < kBlocks; ++i) {
        const Laid laid = Lay(lib.firstPrefab(), {0, 0, 200.0f * static_cast<float>(i)});
        ASSERT_TRUE(laid.cells == plain || laid.cells == mirror) << "block " << i << " is neither the block nor its mirror";
        mirrored += laid.cells == mirror;
    }
    // The bounds are 70 and 130 of 200. With even odds the standard deviation is about 7, the
    // square root of 200 / 4, so 30 off the middle leaves room for chance while a lopsided draw
    // still fails.
    EXPECT_GT(mirrored, kBlocks * 35 / 100);
    EXPECT_LT(mirrored, kBlocks * 65 / 100);
}

TEST_F(BlockLayoutTest, VariantCellsDrawTheirPoolsAtTheirOdds) {
    struct Case {
        const char* kind;
        std::map<std::string, double> share;
    };
    const Case cases[] = {
        {"Stairs", {{"woodBox", 6 / 20.0}, {"stairsBoth", 4 / 20.0}, {"stairsLong", 5 / 20.0}, {"stairsNormal", 5 / 20.0}}},
        {"Mushroom", {{"redMushroomPool1", 1 / 3.0}, {"redMushroomPool2", 1 / 3.0}, {"greenMushroomPool", 1 / 3.0}}},
    };
    eng::Random::Seed(11);
    for (const Case& c : cases) {
        // All six cells hold the same kind, so mirroring changes nothing and 300 blocks give 1800
        // draws. For a share of 0.3 the standard deviation is about 0.011, well inside the
        // tolerance of 0.03.
        const std::string lane = std::string("[\"") + c.kind + "\", \"" + c.kind + "\"]";
        const BlockLibrary lib = Library(lane, lane, lane);
        std::map<std::string, int> counts;
        int total = 0;
        for (int i = 0; i < 300; ++i)
            for (const auto& [cell, pool] : Lay(lib.firstPrefab(), {0, 0, 200.0f * static_cast<float>(i)}).cells) {
                ++counts[pool];
                ++total;
            }
        // Indexing adds a zero entry for a pool that was never drawn, and its share of 0 then
        // fails here. The size check afterwards catches the opposite, a pool that isn't in the
        // table.
        for (const auto& [pool, share] : c.share)
            EXPECT_NEAR(counts[pool] / static_cast<double>(total), share, 0.03) << c.kind << " from " << pool;
        EXPECT_EQ(counts.size(), c.share.size()) << c.kind << " drew from a pool outside its table";
    }
}

// Every row of the kinds' list, whatever number it draws, lays one item per cell: a row whose
// odds leave a draw without a pool would leave holes in the track at random.
TEST_F(BlockLayoutTest, EveryKindThatHasPoolsLaysEveryCellWhateverItDraws) {
    eng::Random::Seed(5);
    for (size_t k = 0; k < kItemTypeCount; ++k) {
        const auto kind = static_cast<ItemType>(k);
        const size_t perCell = BlockScript::PoolsFor(kind).empty() ? 0 : 1;
        const std::string name(kItemTypeNames[k]);
        const std::string lane = "[\"" + name + "\", \"" + name + "\"]";
        const BlockLibrary lib = Library(lane, lane, lane);
        for (int i = 0; i < 60; ++i)
            ASSERT_EQ(Lay(lib.firstPrefab(), {0, 0, 200.0f * static_cast<float>(i)}).items, 6 * perCell) << name;
    }
}

TEST_F(BlockLayoutTest, RainbowIsPlacedLikeAnyItemFromItsOwnPool) {
    const BlockLibrary lib = Library(R"(["None", "None"])", R"(["None", "None"])", R"(["None", "None"])");
    GameObject& block = eng::Instantiate(lib.firstPrefab(), {0, 0, 600});
    Frames(1);
    // The arguments are row, then lane: row 1 stands 20 + 20 * 1 = 40 past the block's z of 600,
    // hence 640 below, and lane 2 gives the x.
    block.GetComponent<BlockScript>()->CreateRainbow(1, 2);
    const auto& pool = ObjectPoolingManager::instance->rainbowPool->objectArrayList;
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_TRUE(pool[0]->activeSelf());
    EXPECT_EQ(pool[0]->transform().position(), Vec3(GameManager::instance->lanePositions[2], 0, 640));
}

TEST_F(BlockLayoutTest, TheManagerLaysASpareBlockAgainExactlyAsANewCopyWouldBe) {
    // Mirroring, variant cells and coin rows all draw: the same seed must give the same layout.
    const BlockLibrary lib = Library(R"(["Box", "Mushroom", "None", "Stairs"])", R"(["Stone", "None", "None", "None"])",
                                     R"(["None", "Nut", "Mushroom", "None"])");
    BlockManager& manager = *BlockManager::instance;
    // With a single test block in the list, GenerateBlock lays this template every time, whatever
    // the score.
    manager.testBlocks = {&lib.firstPrefab()};
    GameObject& platform = GameObject::Create("Path # spare");
    GameObject* block = nullptr;
    // The scene's ring already laid its own blocks; this template adds one block object, once.
    const size_t spares = manager.spareCount() + 1, blocks = manager.blockContainer->transform().childCount() + 1;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        const Vec3 origin(0, 0, 400.0f + 200.0f * static_cast<float>(seed));
        eng::Random::Seed(seed);
        const Laid fresh = Lay(lib.firstPrefab(), origin);
        platform.transform().SetPosition(origin);
        // Read has handed the fresh copy's items back by now, so the second layout finds them
        // free. Seeding again replays the same draws; anything that drew in between on one side
        // only would make the two layouts differ.
        eng::Random::Seed(seed);
        GameObject& laid = manager.GenerateBlock(platform);
        Frames(1);
        const Laid again = Read(origin);
        EXPECT_EQ(again.cells, fresh.cells);
        EXPECT_FALSE(again.misplaced);
        EXPECT_EQ(manager.spareCount(), spares) << "laid out, the block waits to be laid again";
        EXPECT_EQ(manager.blockContainer->transform().childCount(), blocks) << "the spare is laid again, not a new copy";
        // The first round remembers the block object, and the 23 rounds after it must get that
        // same object back.
        if (!block) block = &laid;
        EXPECT_EQ(&laid, block);
    }
}

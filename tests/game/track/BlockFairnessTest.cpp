// Every block the game ships, and its mirror, can be passed from every lane at both speeds. The
// checker's runner is measured on the real one in the run scene and held against it here.
#include <map>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/GenerateCoinsInBlock.h"
#include "game/track/BlockLibrary.h"
#include "game/track/PlatformManager.h"
#include "tests/game/GameFixture.h"
#include "tests/game/track/BlockFairness.h"

using fairness::Action;
using fairness::Mode;

namespace {
class BlockFairnessTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadRun();
        // Where a run really begins: the first block lies on the ring's first platform.
        runStartLane_ = PlayerScript::instance->currentLane;
        runStartZ_ = PlayerScript::instance->transform().position().z - PlatformManager::instance->startPos.z;
        shapes_ = fairness::ReadShapes();
        pickup_ = fairness::ReadPickup();
        Tap();
        moves_ = fairness::MeasureRunner();
    }
    fairness::Checker Checker() const { return {moves_, shapes_, pickup_}; }
    // A row of `n` pick-ups in `lane` from block row `row`, where the coin rows of a block lie.
    std::vector<eng::Vec3> Row(int lane, int row, int n) const {
        std::vector<eng::Vec3> coins;
        const float z0 = moves_.rowGap + moves_.rowLength * static_cast<float>(row) + GenerateCoinsInBlock::kRowLead;
        for (int j = 0; j < n; ++j)
            coins.emplace_back(moves_.lanes[static_cast<size_t>(lane)], 0.0f, z0 + GameManager::instance->gapBetweenCoins * static_cast<float>(j));
        return coins;
    }
    static BlockData Block(const std::string& name, std::vector<std::vector<ItemType>> rows) {
        BlockData b;
        b.name = name;
        for (const auto& row : rows)
            for (size_t lane = 0; lane < 3; ++lane) b.lanes[lane].push_back(row[lane]);
        return b;
    }
    int runStartLane_ = 1;
    float runStartZ_ = 0.0f;
    fairness::Shapes shapes_;
    fairness::Pickup pickup_;
    fairness::Moves moves_;
};
} // namespace

TEST_F(BlockFairnessTest, ModelMovesLikeTheRunnerFrameByFrame) {
    PlayerScript& ps = *PlayerScript::instance;
    ASSERT_EQ(ps.currentLane, 1);
    // A jump cut by a roll in the air, lane changes on the ground and in the air, a roll cut by a
    // lane change, a bounce high up and a fast fall from there, a jump out of a roll.
    const std::map<int, Action> script = {{10, Action::Jump},  {22, Action::Roll},   {60, Action::Left},  {75, Action::Roll},
                                          {84, Action::Right}, {130, Action::Jump},  {135, Action::Left}, {150, Action::Bounce},
                                          {175, Action::Roll}, {230, Action::Roll},  {240, Action::Jump}, {300, Action::Right},
                                          {303, Action::Jump}};
    fairness::Runner model = fairness::Settled(moves_, 1, Mode::Run);
    int bothRolling = 0, airborne = 0;
    for (int n = 1; n <= 380; ++n) {
        const auto it = script.find(n);
        const Action a = it == script.end() ? Action::None : it->second;
        switch (a) {
        case Action::Jump: ps.UpSwiped(); break;
        case Action::Roll: ps.DownSwiped(); break;
        case Action::Left: ps.LeftSwiped(); break;
        case Action::Right: ps.RightSwiped(); break;
        case Action::Bounce: ps.MushroomJump(); break;
        case Action::None: break;
        }
        Frames(1, moves_.dt);
        model = fairness::Step(moves_, model, a, Mode::Run);
        const eng::Vec3 p = ps.transform().position();
        ASSERT_NEAR(model.x, p.x, 1e-3f) << "frame " << n;
        ASSERT_NEAR(model.y, p.y, 1e-3f) << "frame " << n;
        ASSERT_EQ(model.grounded, ps.controller->isGrounded) << "frame " << n;
        // The model may end a roll early (it cannot know every pending call), never late.
        ASSERT_TRUE(!model.rolling || ps.isRolling) << "frame " << n << ": the model rolls, the runner does not";
        bothRolling += model.rolling && ps.isRolling;
        airborne += !model.grounded;
    }
    EXPECT_GT(bothRolling, 60);
    EXPECT_GT(airborne, 100);
}

namespace {
// The shipped file a part at a time, so the parts search side by side: 0 is the first block,
// 1 to 3 the thirds.
class ShippedBlockFairnessTest : public BlockFairnessTest, public ::testing::WithParamInterface<int> {
protected:
    // The blocks of one part of the shipped file: 0 the first block, 1 to 3 the thirds.
    static std::vector<const BlockData*> Part(const BlockLibrary& lib, int part) {
        std::vector<const BlockData*> out;
        if (part == 0) out.push_back(&lib.firstBlock());
        size_t at = 0;
        for (int t = 0; t < 3; ++t)
            for (int32_t i = 0; i < lib.thirds()[static_cast<size_t>(t)]; ++i, ++at)
                if (part == t + 1) out.push_back(&lib.blocks()[at]);
        return out;
    }
};
} // namespace

TEST_P(ShippedBlockFairnessTest, BlocksAndTheirMirrorsArePassableFromEveryLaneAtBothSpeeds) {
    const BlockLibrary lib = BlockLibrary::Load(BlockLibrary::ShippedPath());
    const fairness::Checker checker = Checker();
    const std::vector<const BlockData*> part = Part(lib, GetParam());
    ASSERT_FALSE(part.empty());
    for (const BlockData* b : part)
        for (bool mirrored : {false, true})
            for (Mode mode : {Mode::Run, Mode::Unicorn, Mode::Flight}) {
                const fairness::Verdict v = checker.Check(mirrored ? b->Mirrored() : *b, mode);
                EXPECT_TRUE(v.passable) << (mirrored ? "mirrored " : "") << v.why;
            }
    if (GetParam() != 0) return;
    // The run itself opens inside the first block, standing where the runner is placed.
    for (bool mirrored : {false, true}) {
        const BlockData first = mirrored ? lib.firstBlock().Mirrored() : lib.firstBlock();
        const fairness::Verdict v = checker.CheckFrom(first, Mode::Run, runStartLane_, runStartZ_);
        EXPECT_TRUE(v.passable) << "from the run's start, " << (mirrored ? "mirrored " : "") << v.why;
    }
}

// Every row the coin pass may lay on a shipped block or its mirror, three or four long: at the run's
// pace a runner takes it whole and gets through; on the unicorn a row may be out of reach, but
// taking it never dooms the ride.
TEST_P(ShippedBlockFairnessTest, CoinRowsCanBeTakenWholeAndNeverLureIntoAnObstacle) {
    const BlockLibrary lib = BlockLibrary::Load(BlockLibrary::ShippedPath());
    const fairness::Checker checker = Checker();
    const std::vector<const BlockData*> part = Part(lib, GetParam());
    int rows = 0;
    for (const BlockData* b : part)
        for (bool mirrored : {false, true}) {
            const BlockData block = mirrored ? b->Mirrored() : *b;
            const auto& l = block.lanes;
            for (int lane = 0; lane < 3; ++lane)
                for (int row = 0; row < block.rows(); ++row) {
                    // Between the first and the last row the pass offers the left lane only.
                    const bool offered = lane == 0 || row == 0 || row == block.rows() - 1;
                    if (!offered || !GenerateCoinsInBlock::RowFits(l[0], l[1], l[2], lane, row)) continue;
                    ++rows;
                    for (int n : {3, 4}) {
                        const auto coins = Row(lane, row, n);
                        const std::string where = std::string(mirrored ? "mirrored, " : "") + std::to_string(n) + " coins in lane " +
                                                  std::to_string(lane) + " from row " + std::to_string(row + 1) + ": ";
                        const fairness::Verdict run = checker.CheckRow(block, Mode::Run, coins);
                        EXPECT_TRUE(run.passable) << where << run.why;
                        const fairness::Verdict ride = checker.CheckRow(block, Mode::Unicorn, coins);
                        EXPECT_FALSE(ride.lure) << where << ride.why;
                        if (b != &lib.firstBlock()) continue;
                        // The run itself opens inside the first block.
                        const fairness::Verdict start = checker.CheckRow(block, Mode::Run, coins, runStartLane_, runStartZ_);
                        EXPECT_FALSE(start.lure) << "from the run's start, " << where << start.why;
                    }
                }
        }
    EXPECT_GT(rows, static_cast<int>(part.size())) << "the blocks offer hardly any place for coins";
}

INSTANTIATE_TEST_SUITE_P(Parts, ShippedBlockFairnessTest, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("FirstBlock") : "Third" + std::to_string(info.param);
                         });

TEST_F(BlockFairnessTest, CheckerRefusesWhatNoRunnerGetsPastAndSaysWhere) {
    using K = ItemType;
    constexpr K o = K::None;
    struct Case {
        BlockData block;
        Mode mode;
        bool passable;
        std::vector<std::string> says;
    };
    const std::vector<K> e(3, o); // an empty row
    const std::vector<Case> cases = {
        {Block("Palm wall", {{o, o, o}, {K::LargeTree, K::LargeTree, K::LargeTree}}), Mode::Run, false,
         {"\"Palm wall\"", "row 2", "LargeTree"}},
        {Block("Palm wall", {{o, o, o}, {K::LargeTree, K::LargeTree, K::LargeTree}}), Mode::Flight, true, {}},
        {Block("Stair wall", {{K::Stairs, K::Stairs, K::Stairs}, {o, o, o}}), Mode::Flight, false, {"row 1", "Stairs"}},
        {Block("Arch row", {{o, o, o}, {K::FlowerArch, K::FlowerArch, K::FlowerArch}}), Mode::Run, true, {}},
        {Block("Arch row", {{o, o, o}, {K::FlowerArch, K::FlowerArch, K::FlowerArch}}), Mode::Unicorn, true, {}},
        {Block("Mushroom row", {{o, o, o}, {K::Mushroom, K::Mushroom, K::Mushroom}}), Mode::Run, true, {}},
        {Block("Crate row", {{o, o, o}, {K::Box, K::Stone, K::Nut}}), Mode::Unicorn, true, {}},
        // At twice the speed the 20 units before row 1 leave no time to take off.
        {Block("Early crates", {{K::Box, K::Stone, K::Nut}, {o, o, o}}), Mode::Unicorn, false, {"row 1", "Box"}},
        {Block("Early crates", {{K::Box, K::Stone, K::Nut}, {o, o, o}}), Mode::Run, true, {}},
        // Two lanes to cross in one row gap is more than any runner manages.
        {Block("Zigzag", {{o, o, o}, {K::LargeTree, K::LargeTree, o}, {o, K::LargeTree, K::LargeTree}}), Mode::Run, false,
         {"\"Zigzag\"", "row 3", "LargeTree"}},
        {Block("Last stairway", {e, e, e, e, e, e, e, e, {K::Stairs, o, o}}), Mode::Run, false,
         {"row 9", "into the next block"}},
    };
    const fairness::Checker checker = Checker();
    for (const Case& c : cases) {
        const fairness::Verdict v = checker.Check(c.block, c.mode);
        EXPECT_EQ(v.passable, c.passable) << c.block.name << " " << fairness::ModeName(c.mode) << ": " << v.why;
        for (const std::string& s : c.says) EXPECT_NE(v.why.find(s), std::string::npos) << v.why;
    }
    // A run cannot open with something where the runner stands.
    const fairness::Verdict v = checker.CheckFrom(Block("Blocked start", {{o, K::Box, o}, {o, o, o}}), Mode::Run, runStartLane_, runStartZ_);
    EXPECT_FALSE(v.passable);
    EXPECT_NE(v.why.find("starts inside"), std::string::npos) << v.why;
}

TEST_F(BlockFairnessTest, CheckerTellsALureFromARowOutOfReach) {
    using K = ItemType;
    constexpr K o = K::None;
    struct Case {
        const char* what;
        BlockData block;
        Mode mode;
        std::vector<eng::Vec3> coins;
        bool passable, lure;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"a row running into a crate", Block("Crate ahead", {{o, o, o}, {K::Box, o, o}}), Mode::Run, Row(0, 0, 4), false, true,
         "lies inside Box"},
        // Its last coin is taken too late to jump: leaving out the coin in the crate is not enough.
        {"the same row a coin shorter", Block("Crate ahead", {{o, o, o}, {K::Box, o, o}}), Mode::Run, Row(0, 0, 3), false, true,
         "with the coins taken"},
        // Taking the row holds the runner in the left lane too long to cross two lanes.
        {"a row before a wall with its gap two lanes over",
         Block("Far gap", {{o, o, o}, {o, o, o}, {K::LargeTree, K::LargeTree, o}}), Mode::Unicorn, Row(0, 0, 3), false, true,
         "with the coins taken"},
        {"the same row with the gap one lane over", Block("Near gap", {{o, o, o}, {o, o, o}, {K::LargeTree, o, K::LargeTree}}),
         Mode::Unicorn, Row(0, 0, 3), true, false, ""},
        // Behind two stairways no runner is back two lanes over in time: the coins are lost, not the run.
        {"a row right behind two stairways", Block("Stair shadow", {{K::Stairs, K::Stairs, o}, {o, o, o}, {o, o, o}, {o, o, o}}), Mode::Unicorn,
         Row(0, 2, 3), false, false, "no runner takes the whole row"},
    };
    const fairness::Checker checker = Checker();
    for (const Case& c : cases) {
        const fairness::Verdict v = checker.CheckRow(c.block, c.mode, c.coins);
        EXPECT_EQ(v.passable, c.passable) << c.what << ": " << v.why;
        EXPECT_EQ(v.lure, c.lure) << c.what << ": " << v.why;
        EXPECT_NE(v.why.find(c.says), std::string::npos) << c.what << ": " << v.why;
    }
}

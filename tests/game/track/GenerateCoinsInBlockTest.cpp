// Coin and gem rows laid by the blocks, in the real run scene: where they stand, how often and of
// which kind, that they follow the block as mirrored, that a broken pool costs only its own rows,
// and that the runner takes every look of pick-up at the run's pace and on the unicorn.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/BlockLibrary.h"
#include "game/track/GenerateCoinsInBlock.h"
#include "game/track/ObjectPoolingManager.h"
#include "tests/game/GameFixture.h"

using eng::GameObject;
using eng::Vec3;

namespace {
using K = ItemType;
constexpr K o = K::None;

// One laid row of pick-ups, relative to its block's origin in z.
struct Laid {
    int lane = -1;
    float z = 0.0f; // of its first pick-up
    int n = 0;
    bool gems = false;
    bool straight = true; // on the lane's x at height 0, gapBetweenCoins apart
    bool operator==(const Laid&) const = default;
};

class GenerateCoinsInBlockTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadRun();
    }
    // A library whose first block has these rows ({left, centre, right} each).
    static BlockLibrary Library(const std::vector<std::vector<K>>& rows) {
        auto block = [](const std::string& name, const std::vector<std::vector<K>>& cells) {
            std::string text = "{\"name\": \"" + name + "\"";
            const char* keys[] = {"left", "center", "right"};
            for (size_t lane = 0; lane < 3; ++lane) {
                text += std::string(", \"") + keys[lane] + "\": [";
                for (size_t r = 0; r < cells.size(); ++r)
                    text += (r ? ", \"" : "\"") + std::string(ItemTypeName(cells[r][lane])) + "\"";
                text += "]";
            }
            return text + "}";
        };
        const std::vector<std::vector<K>> empty(2, {o, o, o});
        return BlockLibrary::Parse("{\"firstBlock\": " + block("Fixture", rows) + ", \"thirds\": [[" + block("A", empty) + "], [" +
                                       block("B", empty) + "], [" + block("C", empty) + "]]}",
                                   "fixture.json");
    }
    static int LaneOf(float x) {
        for (int i = 0; i < 3; ++i)
            if (x == GameManager::instance->LaneX(i)) return i;
        return -1;
    }
    // Lays `block` at `origin` and reads back its rows; every pick-up and item is handed back after,
    // so the pools stay small. `items` gets the lane of each laid item.
    static std::vector<Laid> Lay(const eng::Prefab& block, Vec3 origin, std::set<int>* items = nullptr) {
        eng::Instantiate(block, origin);
        Frames(1); // the block's start steps
        std::map<float, std::vector<std::pair<Vec3, bool>>> byZ;
        ObjectPoolingManager& pools = *ObjectPoolingManager::instance;
        for (const auto& f : ObjectPoolingManager::Fields()) {
            const bool gems = f.member == &ObjectPoolingManager::gemPool;
            const bool pickup = gems || f.member == &ObjectPoolingManager::coinPool;
            for (const auto& m : (pools.*(f.member))->objectArrayList) {
                if (!m || !m->activeSelf()) continue;
                const Vec3 p = m->transform().position();
                if (pickup) byZ[p.z].push_back({p, gems});
                else if (items) items->insert(LaneOf(p.x));
                m->SetActive(false);
            }
        }
        // Rows run along z; a gap wider than the coin spacing starts a new row.
        const float gap = GameManager::instance->gapBetweenCoins;
        std::vector<Laid> rows;
        float last = -1e9f;
        for (const auto& [z, here] : byZ) {
            for (const auto& [p, gems] : here) {
                const bool joins = !rows.empty() && std::fabs(z - last - gap) < 1e-3f && rows.back().lane == LaneOf(p.x);
                if (!joins) rows.push_back({LaneOf(p.x), z - origin.z, 0, gems, true});
                Laid& r = rows.back();
                ++r.n;
                r.straight &= here.size() == 1 && p.y == 0.0f && r.lane >= 0 && r.gems == gems;
            }
            last = z;
        }
        return rows;
    }
};
} // namespace

TEST(GenerateCoinsInBlockRule, RowsGoOnlyWhereTheyCanBeTakenWholeAndLeftAlive) {
    constexpr K S = K::Stairs, T = K::LargeTree, F = K::FlowerLarge, A = K::FlowerArch, B = K::Box, d = K::FlowerSmall;
    struct Case {
        const char* what;
        std::vector<std::vector<K>> rows; // {left, centre, right}
        int lane, row;
        bool fits;
    };
    const Case cases[] = {
        {"a free cell", {{o, o, o}, {o, o, o}, {o, o, o}}, 0, 1, true},
        {"a cell holding an item", {{o, o, o}, {B, o, o}, {o, o, o}}, 0, 1, false},
        {"an arch in the centre is rolled under", {{o, A, o}, {o, o, o}}, 1, 0, true},
        {"an arch at the side is not", {{A, o, o}, {o, o, o}}, 0, 0, false},
        {"daisies ahead are run through", {{o, o, o}, {d, o, o}}, 0, 0, true},
        {"a crate ahead would hold the last coin", {{o, o, o}, {B, o, o}}, 0, 0, false},
        {"a stairway ahead", {{o, o, o}, {S, o, o}, {o, o, o}}, 0, 0, false},
        {"a stairway just behind", {{S, o, o}, {o, o, o}, {o, o, o}}, 0, 1, false},
        {"a stairway two rows behind still shadows the row", {{S, o, o}, {o, o, o}, {o, o, o}}, 0, 2, false},
        {"a stairway three rows behind does not", {{S, o, o}, {o, o, o}, {o, o, o}, {o, o, o}}, 0, 3, true},
        {"the first row looks only ahead", {{o, o, o}, {o, o, o}}, 2, 0, true},
        {"the last row minds no item behind it but a stairway", {{B, o, o}, {o, o, o}}, 0, 1, true},
        {"a lane closed two rows on, one lane from a gap", {{o, o, o}, {o, o, o}, {T, o, T}}, 0, 0, true},
        {"a lane closed two rows on, two lanes from the gap", {{o, o, o}, {o, o, o}, {T, F, o}}, 0, 0, false},
        {"the same three rows on", {{o, o, o}, {o, o, o}, {o, o, o}, {T, F, o}}, 0, 0, false},
        {"the same four rows on, with time to cross", {{o, o, o}, {o, o, o}, {o, o, o}, {o, o, o}, {T, F, o}}, 0, 0, true},
        {"a wall in another lane only", {{o, o, o}, {o, o, o}, {o, T, T}}, 0, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<K> lanes[3];
        for (const auto& r : c.rows)
            for (size_t l = 0; l < 3; ++l) lanes[l].push_back(r[l]);
        EXPECT_EQ(GenerateCoinsInBlock::RowFits(lanes[0], lanes[1], lanes[2], c.lane, c.row), c.fits) << c.what;
    }
}

namespace {
// The places a row could take by the plain rule alone: a free cell in a lane the pass offers, in the
// left lane with no stairway just before or after it, in the centre also under an arch.
bool PlainPlace(const BlockData& b, int lane, int row) {
    const auto& l = b.lanes;
    const auto r = static_cast<size_t>(row);
    const bool end = row == 0 || row == b.rows() - 1;
    if (lane == 0) {
        const bool stairsBefore = row > 0 && l[0][r - 1] == K::Stairs;
        const bool stairsAfter = row + 1 < b.rows() && l[0][r + 1] == K::Stairs;
        return l[0][r] == o && !stairsBefore && !stairsAfter;
    }
    if (!end) return false;
    if (lane == 1) return l[1][r] == o || l[1][r] == K::FlowerArch;
    return l[2][r] == o;
}
} // namespace

// On the blocks the game ships, first block and mirrors included, the rule that keeps rows from
// luring into a hazard only ever takes places away from the plain rule, and README says how many.
TEST(GenerateCoinsInBlockRule, OnTheShippedBlocksTheRuleOnlyNarrowsThePlainPlaces) {
    const BlockLibrary lib = BlockLibrary::Load(BlockLibrary::ShippedPath());
    std::vector<BlockData> blocks = lib.blocks();
    blocks.push_back(lib.firstBlock());
    int plain = 0, kept = 0;
    for (const BlockData& shipped : blocks)
        for (const BlockData& b : {shipped, shipped.Mirrored()})
            for (int lane = 0; lane < 3; ++lane)
                for (int row = 0; row < b.rows(); ++row) {
                    // Between the first and the last row the pass offers the left lane only.
                    if (lane != 0 && row != 0 && row != b.rows() - 1) continue;
                    const bool fits = GenerateCoinsInBlock::RowFits(b.lanes[0], b.lanes[1], b.lanes[2], lane, row);
                    const bool place = PlainPlace(b, lane, row);
                    EXPECT_TRUE(place || !fits) << b.name << ": lane " << lane << ", row " << row + 1;
                    plain += place;
                    kept += fits;
                }
    RecordProperty("plainPlaces", plain);
    RecordProperty("keptPlaces", kept);
    EXPECT_EQ(plain, 479) << "README gives the figures of the shipped blocks: keep it true with them";
    EXPECT_EQ(kept, 284) << "README gives the figures of the shipped blocks: keep it true with them";
}

TEST_F(GenerateCoinsInBlockTest, RowsStandOnTheirLaneFromThreePastTheCellSixApartAtTheirOdds) {
    // Lanes offered: any in the first and last rows, only the left one between; 1 in 3 each, and
    // 1 row in 10 is dropped.
    struct Case {
        int rows;
        std::map<std::pair<int, int>, double> share; // (lane, row) -> rows laid per block
    };
    const Case cases[] = {
        {2, {{{0, 0}, 0.3}, {{1, 0}, 0.3}, {{2, 0}, 0.3}, {{0, 1}, 0.3}, {{1, 1}, 0.3}, {{2, 1}, 0.3}}},
        {5, {{{0, 0}, 0.3}, {{1, 0}, 0.3}, {{2, 0}, 0.3}, {{0, 1}, 0.3}, {{0, 2}, 0.3}, {{0, 3}, 0.3},
             {{0, 4}, 0.3}, {{1, 4}, 0.3}, {{2, 4}, 0.3}}},
    };
    eng::Random::Seed(3);
    // The scene built its pools ahead; the blocks below must not need a member more.
    const size_t coinsAtLoad = ObjectPoolingManager::instance->coinPool->objectArrayList.size();
    const size_t gemsAtLoad = ObjectPoolingManager::instance->gemPool->objectArrayList.size();
    constexpr int kBlocks = 600;
    for (const Case& c : cases) {
        const BlockLibrary lib = Library(std::vector<std::vector<K>>(static_cast<size_t>(c.rows), {o, o, o}));
        std::map<std::pair<int, int>, int> laid;
        int rows = 0, gems = 0, fours = 0;
        for (int i = 0; i < kBlocks; ++i) {
            // Off the track's centre line and above the ground: rows still lie on the lanes at height 0.
            const Vec3 origin(3.0f, 1.0f, 5000.0f + 200.0f * static_cast<float>(i));
            for (const Laid& r : Lay(lib.firstPrefab(), origin)) {
                ASSERT_TRUE(r.straight) << "a row off its lane, off the ground, uneven or of two kinds";
                ASSERT_TRUE(r.n == 3 || r.n == 4) << r.n << " pick-ups in a row";
                const float row = (r.z - 23.0f) / 20.0f;
                ASSERT_EQ(row, std::floor(row)) << "a row starting " << r.z << " past its block";
                ++laid[{r.lane, static_cast<int>(row)}];
                ++rows;
                gems += r.gems;
                fours += r.n == 4;
            }
        }
        for (const auto& [cell, count] : laid)
            EXPECT_TRUE(c.share.count(cell)) << c.rows << " rows: a row in lane " << cell.first << ", row " << cell.second;
        for (const auto& [cell, share] : c.share)
            EXPECT_NEAR(laid[cell] / double(kBlocks), share, 0.06) << c.rows << " rows: lane " << cell.first << ", row " << cell.second;
        EXPECT_NEAR(gems / double(rows), 1.0 / 3.0, 0.05) << "gem rows";
        EXPECT_NEAR(fours / double(rows), 0.5, 0.05) << "rows of four";
    }
    // Everything was handed back after each block, so the pools hold one block's worth at most
    // (five rows of four) beyond what the scene built ahead.
    EXPECT_LE(ObjectPoolingManager::instance->coinPool->objectArrayList.size(), std::max<size_t>(coinsAtLoad, 20u));
    EXPECT_LE(ObjectPoolingManager::instance->gemPool->objectArrayList.size(), std::max<size_t>(gemsAtLoad, 20u));
}

TEST_F(GenerateCoinsInBlockTest, RowsFollowTheBlockAsMirrored) {
    // Stones down one side: laid plain, only the left lane is free; mirrored, only the right.
    const BlockLibrary lib = Library({{o, K::Stone, K::Stone}, {o, K::Stone, K::Stone}, {o, K::Stone, K::Stone}});
    eng::Random::Seed(9);
    std::map<int, int> rowsBySide; // lane of the free side -> rows laid
    for (int i = 0; i < 200; ++i) {
        std::set<int> items;
        const std::vector<Laid> rows = Lay(lib.firstPrefab(), {0.0f, 0.0f, 200.0f * static_cast<float>(i)}, &items);
        ASSERT_TRUE(items == std::set<int>({1, 2}) || items == std::set<int>({0, 1})) << "block " << i;
        const int free = items.count(0) ? 2 : 0;
        for (const Laid& r : rows) {
            EXPECT_EQ(r.lane, free) << "block " << i << ": a row in a lane of stones";
            ++rowsBySide[r.lane];
        }
    }
    EXPECT_GT(rowsBySide[0], 20);
    EXPECT_GT(rowsBySide[2], 20);
}

TEST_F(GenerateCoinsInBlockTest, SameSeedLaysTheSameRows) {
    const BlockLibrary lib = Library(std::vector<std::vector<K>>(7, {o, o, o}));
    // Each run in a fresh scene: coins draw their spin when first made, so pools that already hold
    // members would consume the generator differently.
    auto run = [&](uint64_t seed) {
        LoadRun();
        eng::Random::Seed(seed);
        std::vector<std::vector<Laid>> out;
        for (int i = 0; i < 15; ++i) out.push_back(Lay(lib.firstPrefab(), {0.0f, 0.0f, 200.0f * static_cast<float>(i)}));
        return out;
    };
    const auto first = run(21);
    EXPECT_EQ(run(21), first);
    EXPECT_NE(run(22), first);
}

TEST_F(GenerateCoinsInBlockTest, AMiddleRowThatFailsIsLoggedAndThePassGoesOn) {
    ExpectError("has no template to copy");
    ObjectPoolingManager::instance->gemPool->objectToPool.clear();
    // Nor any member built ahead: every gem row has to ask for a new one.
    ObjectPoolingManager::instance->gemPool->objectArrayList.clear();
    // Stones at both ends keep the unguarded first and last rows free of pick-ups.
    std::vector<std::vector<K>> rows(9, {o, o, o});
    rows.front() = rows.back() = {K::Stone, K::Stone, K::Stone};
    const BlockLibrary lib = Library(rows);
    eng::Random::Seed(4);
    int coinRows = 0, blocksFailingTwice = 0;
    for (int i = 0; i < 60; ++i) {
        const size_t before = eng::Log::Entries().size();
        for (const Laid& r : Lay(lib.firstPrefab(), {0.0f, 0.0f, 200.0f * static_cast<float>(i)})) {
            EXPECT_FALSE(r.gems);
            ++coinRows;
        }
        // A second failure in one block shows that the first did not end the pass.
        blocksFailingTwice += eng::Log::Entries().size() >= before + 2;
    }
    EXPECT_GT(blocksFailingTwice, 0);
    EXPECT_GT(coinRows, 40);
}

namespace {
// Counts the pick-ups the runner's own collider enters.
class PickupProbe : public eng::Behaviour {
public:
    std::set<const GameObject*> taken;
    void OnTriggerEnter(eng::Collider& other) override {
        static const std::set<std::string> tags{"Coin", "Gem", "Choco", "Sweet", "Paper"};
        if (tags.count(other.gameObject().tag)) taken.insert(&other.gameObject());
    }
};
} // namespace

TEST_F(GenerateCoinsInBlockTest, RunnerTakesEveryLookAtTheRunsPaceAndOnTheUnicorn) {
    struct Case {
        float speed;
        double dt;
        bool roll;
    };
    // A pick-up's volume and the runner's are 5 units deep together; frames of 1/15 s at 100 step
    // further than that, so those are taken only because the runner is swept.
    const Case cases[] = {{50, 1 / 60.0, false}, {100, 1 / 60.0, false}, {50, 1 / 30.0, false}, {100, 1 / 30.0, false},
                          {100, 1 / 15.0, false}, {50, 1 / 60.0, true}, {100, 1 / 60.0, true}};
    Tap();
    PlayerScript& ps = *PlayerScript::instance;
    auto& probe = ps.gameObject().AddComponent<PickupProbe>();
    ObjectPoolingManager& pools = *ObjectPoolingManager::instance;
    std::vector<const eng::Prefab*> looks = pools.coinPool->objectToPool;
    for (const eng::Prefab* p : pools.gemPool->objectToPool) looks.push_back(p);
    ASSERT_EQ(looks.size(), 5u) << "a coin, a gem and three candies";
    for (const Case& c : cases) {
        ps.speed = c.speed;
        probe.taken.clear();
        const Vec3 at = ps.transform().position();
        std::vector<GameObject*> row;
        for (size_t j = 0; j < looks.size(); ++j) {
            const float z = at.z + 12.0f + GameManager::instance->gapBetweenCoins * static_cast<float>(j);
            row.push_back(&eng::Instantiate(*looks[j], Vec3(GameManager::instance->LaneX(ps.currentLane), 0.0f, z)));
        }
        if (c.roll) ps.DownSwiped();
        Frames(static_cast<int>(std::ceil(0.8 / c.dt)), c.dt);
        for (GameObject* g : row) {
            EXPECT_TRUE(probe.taken.count(g)) << g->tag << " missed at " << c.speed << " u/s, frames of " << c.dt << " s"
                                              << (c.roll ? ", rolling" : "");
            GameObject::Destroy(g);
        }
        Frames(60); // back to running
    }
}

#include "game/track/CoinScript.h"

#include <algorithm>
#include <map>

#include "engine/FloatingOrigin.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPowerManager.h"
#include "game/ui/GamePlayGUI.h"
#include "game/core/PlayerScript.h"
#include "game/track/ObjectPoolingManager.h"
#include "game/track/PowerUpGenerator.h"
#include "game/track/UpperCoinsScript.h"
#include "tests/game/GameFixture.h"

using eng::Vec3;

namespace {
class CoinMagnetTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Prefs::SetFloat("MagnetTime", 30.0f);
        eng::Prefs::SetFloat("Booster", 7.0f);
        LoadRun(); // not started: the runner stands still, and coins are judged against a fixed point
    }
    static PlayerScript& Runner() { return *PlayerScript::instance; }
    static Vec3 Body() { return Runner().playerBody1->transform().position(); }
    static eng::GameObject& CoinAt(Vec3 at) {
        eng::GameObject& c = *ObjectPoolingManager::instance->coinPool->GetObject();
        c.transform().SetPosition(at);
        c.SetActive(true);
        return c;
    }
    static CoinScript& Script(eng::GameObject& c) { return *c.GetComponent<CoinScript>(); }
};

class TrailTest : public CoinMagnetTest {
protected:
    // The trail's coins: the pool's switched-on members at flight height, nearest first.
    static std::vector<Vec3> TrailCoins() {
        std::vector<Vec3> out;
        for (const auto& c : ObjectPoolingManager::instance->coinPool->objectArrayList)
            if (c && c->activeSelf() && c->transform().position().y == GameManager::instance->jetPackHeight)
                out.push_back(c->transform().position());
        std::sort(out.begin(), out.end(), [](Vec3 a, Vec3 b) { return a.z < b.z; });
        return out;
    }
};
} // namespace

TEST_F(CoinMagnetTest, TheMagnetTakesCoinsWithinFifteenUnitsOfTheRunnersBody) {
    PlayerPowerManager::instance->EnableMagnet();
    // Straight behind the runner, out of the collector's reach: only the distance decides, and the
    // body's bob in the run clip changes it by thousandths.
    const Vec3 body = Body();
    eng::GameObject& at15 = CoinAt(body - Vec3(0, 0, 14.99f));
    eng::GameObject& beyond = CoinAt(body - Vec3(0, 0, 15.01f));
    const Vec3 beyondAt = beyond.transform().position();
    Frames(1);
    EXPECT_LT(glm::distance(at15.transform().position(), body), 14.0f);
    EXPECT_EQ(beyond.transform().position(), beyondAt);
    // Pulled at 75 units a second, straight to the runner, which collects it.
    Advance(0.5);
    EXPECT_FALSE(at15.activeSelf());
    EXPECT_EQ(RunState::instance->coinsCollected, 1);
}

TEST_F(CoinMagnetTest, TheCollectorLatchesCoinsOnlyUnderTheMagnetAndOnlyUntilTheyAreSwitchedOff) {
    const Vec3 far = Runner().transform().position() + Vec3(8, 0, 30); // another lane, 30 ahead
    eng::GameObject& before = CoinAt(far);
    Advance(0.1);
    EXPECT_FALSE(Script(before).moveCoinTowardsPlayer); // touched the collector with no magnet on
    before.SetActive(false);

    PlayerPowerManager::instance->EnableMagnet();
    eng::GameObject& coin = CoinAt(far);
    Advance(0.1);
    EXPECT_TRUE(Script(coin).moveCoinTowardsPlayer);
    EXPECT_NE(std::find(eng::Log::Lines().begin(), eng::Log::Lines().end(), "coin collider"), eng::Log::Lines().end());
    EXPECT_LT(glm::distance(coin.transform().position(), far), 75.0f * 0.1f + 0.01f);
    EXPECT_GT(glm::distance(coin.transform().position(), far), 75.0f * 0.05f);

    // When the magnet ends, a latched coin stays where it is.
    PlayerPowerManager::instance->DisableMagnet();
    const Vec3 stopped = coin.transform().position();
    Advance(0.2);
    EXPECT_EQ(coin.transform().position(), stopped);

    // Collected, then handed out again by the pool: it starts unlatched.
    coin.SetActive(false);
    eng::GameObject& again = *ObjectPoolingManager::instance->coinPool->GetObject();
    ASSERT_EQ(&again, &coin);
    EXPECT_FALSE(Script(again).moveCoinTowardsPlayer);
}

TEST(UpperCoinsScriptTest, TrailLengthFollowsTheBoughtFlightTime) {
    const std::map<float, int> want{{7, 27}, {12, 46}, {17, 66}, {22, 85}, {27, 105}, {32, 124}, {0, 0}, {7.9f, 28}};
    for (const auto& [seconds, coins] : want) EXPECT_EQ(UpperCoinsScript::TrailLength(seconds), coins) << seconds;
}

TEST_F(TrailTest, ASevenSecondFlightLaysTwentySevenCoinsInGroupsOfTenAlsoAcrossAShiftOfTheWorld) {
    Tap();
    const float z0 = Runner().transform().position().z;
    PlayerPowerManager::instance->EnableJetPack();
    EXPECT_EQ(GameManager::instance->numberOfUpperCoins, 27);
    Frames(12);
    // The world is carried back in the middle of the trail, as a long run does.
    eng::FloatingOrigin::Shift({0, 0, -2048});
    Runner().OriginShifted(2048);
    Frames(30);
    const std::vector<Vec3> coins = TrailCoins();
    ASSERT_EQ(coins.size(), 27u);
    EXPECT_FLOAT_EQ(coins[0].z, z0 - 2048 + 106);
    for (size_t i = 1; i < coins.size(); ++i) EXPECT_NEAR(coins[i].z - coins[i - 1].z, 6.0f, 1e-3f) << i;
    // Coins 1-9 in the runner's (middle) lane; 10-19 in an outer lane; 20-27 in one lane.
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(coins[i].x, 0.0f) << i;
    EXPECT_EQ(std::fabs(coins[9].x), 8.0f);
    for (size_t i = 10; i < 19; ++i) EXPECT_EQ(coins[i].x, coins[9].x) << i;
    for (size_t i = 20; i < 27; ++i) EXPECT_EQ(coins[i].x, coins[19].x) << i;
}

TEST_F(TrailTest, FromTheMiddleTheTrailAlwaysMovesOutFromAnOuterLaneItMayGoAnywhere) {
    std::map<float, int> fromMiddle, fromLeft;
    for (int i = 0; i < 400; ++i) {
        ++fromMiddle[UpperCoinsScript::getCoinXPos(0.0f)];
        ++fromLeft[UpperCoinsScript::getCoinXPos(-8.0f)];
    }
    EXPECT_EQ(fromMiddle.count(0.0f), 0u);
    EXPECT_NEAR(fromMiddle[-8.0f], 200, 50);
    EXPECT_NEAR(fromLeft[0.0f], 200, 50);
    EXPECT_NEAR(fromLeft[-8.0f], 100, 40);
    EXPECT_NEAR(fromLeft[8.0f], 100, 40);
}

// The dump's "track": which volumes it shows, how it names their lanes, and that its depths stay in
// the runner's frame along the whole track when the world is carried back toward its origin.
#include <algorithm>
#include <set>
#include "app/StateDump.h"
#include "engine/FloatingOrigin.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/PlayerScript.h"
#include "game/track/ObjectPooling.h"
#include "game/track/ObjectPoolingManager.h"
#include "tests/game/GameFixture.h"

using eng::GameObject;
using eng::Vec3;
using nlohmann::ordered_json;

namespace {
class TrackDumpTest : public GameTest {
protected:
    // A coin (2.6 wide, 2 deep) with its centre `ahead` of the runner's front line, at x.
    static GameObject& CoinAt(float x, float ahead) {
        const float z = PlayerScript::instance->transform().position().z;
        GameObject& c = *ObjectPoolingManager::instance->coinPool->GetObject();
        c.transform().SetPosition({x, 0, z + ahead});
        c.SetActive(true);
        return c;
    }
};
} // namespace

TEST_F(TrackDumpTest, ShowsTaggedTriggersFromJustBehindToFarAheadNearestFirstWithTheirLanes) {
    LoadRun();
    Tap();
    Frames(10);
    const double z = PlayerScript::instance->TrackZ();
    CoinAt(8, 149);     // begins at 148: shown
    CoinAt(8, 152);     // begins at 151: too far
    CoinAt(-8, -6);     // ends at 5 behind: shown
    CoinAt(-8, -7);     // ends at 6 behind: passed
    CoinAt(0, 10);      // middle lane
    CoinAt(4, 20);      // between lanes
    CoinAt(-6.5f, 30);  // within 2 of the left lane's line
    CoinAt(0, 40).SetActive(false);
    GameObject& plain = GameObject::Create("daisies");
    plain.transform().SetLocalPosition(Vec3(PlayerScript::instance->transform().position()) + Vec3(0, 0, 50));
    plain.AddComponent<eng::BoxCollider>().isTrigger = true; // untagged: scenery
    GameObject& own = GameObject::Create("CoinCollector", &PlayerScript::instance->transform());
    own.tag = "CoinCollector";
    own.transform().SetLocalPosition({0, 0, 20});
    own.AddComponent<eng::BoxCollider>().isTrigger = true;

    const ordered_json track = StateDump::Track();
    ASSERT_EQ(track.size(), 5u) << track.dump();
    const double ahead[] = {-6, 10, 20, 30, 149};
    const ordered_json lanes[] = {0, 1, nullptr, 0, 2};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const ordered_json& e = track[i];
        EXPECT_EQ(e["tag"], "Coin");
        EXPECT_EQ(e["lane"], lanes[i]);
        EXPECT_NEAR(e["min"][2].get<double>(), z + ahead[i] - 1.0, 1e-3);
        EXPECT_NEAR(e["max"][2].get<double>(), z + ahead[i] + 1.0, 1e-3);
        EXPECT_NEAR(e["max"][0].get<double>() - e["min"][0].get<double>(), 2.6, 1e-3);
        EXPECT_GT(e["max"][1].get<double>(), e["min"][1].get<double>());
    }
}

TEST_F(TrackDumpTest, DepthsStayInTheRunnersFrameAcrossAShiftOfTheOrigin) {
    LoadRun();
    Tap();
    Frames(10);
    CoinAt(8, 60);
    const ordered_json before = StateDump::Track();
    const double runnerBefore = PlayerScript::instance->TrackZ();
    eng::FloatingOrigin::Shift({0, 0, -2048});
    PlayerScript::instance->OriginShifted(2048);
    // A float near 2000 holds about 4 digits after the point, so the two may differ by a hair.
    EXPECT_NEAR(PlayerScript::instance->TrackZ(), runnerBefore, 1e-3);
    const ordered_json after = StateDump::Track();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    for (const char* corner : {"min", "max"})
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(after[0][corner][k].get<double>(), before[0][corner][k].get<double>(), 2e-3);
}

TEST_F(TrackDumpTest, TheFirstBlockShowsItsStoneInTheMiddleLane) {
    LoadRun(Track::Blocks);
    const ordered_json track = StateDump::Track();
    // The nearest thing that is not a pick-up (the block's coin rows show too) is the stone.
    const std::set<std::string> pickups = {"Coin", "StairCoin", "Gem", "Choco", "Sweet", "Paper"};
    const auto hazard = std::find_if(track.begin(), track.end(), [&](const ordered_json& e) {
        return !pickups.count(e["tag"].get<std::string>());
    });
    ASSERT_NE(hazard, track.end());
    EXPECT_EQ((*hazard)["tag"], "SmallBarigade");
    EXPECT_EQ((*hazard)["lane"], 1);
    for (size_t i = 1; i < track.size(); ++i)
        EXPECT_LE(track[i - 1]["min"][2].get<double>(), track[i]["min"][2].get<double>()) << "nearest first";
}

// A run of more than a day of game time, at the longest frame the loop accepts. The track is the
// real ring with its blocks and power-ups left out, so nothing can end the run: what is tested is
// that the runner keeps its pace, the world keeps its coordinates small and the distance counts on.
#include <cmath>

#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "game/core/PlayerScript.h"
#include "game/track/AlphabetPlacer.h"
#include "game/track/ObjectPooling.h"
#include "game/track/ObjectPoolingManager.h"
#include "game/track/PlatformManager.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/game/GameFixture.h"

namespace {
class DayLongRunTest : public GameTest {};
} // namespace

TEST_F(DayLongRunTest, EveryHourOfADayAndMoreRunsTheSameDistanceNearTheOrigin) {
    eng::SceneManager::LoadSceneNow("Game Play");
    PlatformManager& ring = *PlatformManager::instance;
    ring.onPlaced = nullptr; // empty blocks
    ring.onPowerUpAttempt = nullptr;
    AlphabetPlacer::instance->SetEnabled(false); // no letters either: they come and go like power-ups
    Frames(1);
    Tap();
    Advance(5.0);
    // The sky rainbow's first switch-on finds no animation player yet and says so, once, and the
    // power-up gate opens with its line; the day that follows must add nothing else.
    for (const std::string& line : eng::Log::Lines())
        ASSERT_TRUE(line == "animation componment on gameobject not found" || line == "Generate Power Up") << line;
    eng::Log::Clear();
    const PlayerScript& runner = *PlayerScript::instance;
    const size_t objects = eng::SceneManager::LiveObjectCount();
    constexpr double kFrame = eng::Time::kMaxFrameTime;

    double before = runner.TrackZ();
    for (int hour = 1; hour <= 25; ++hour) {
        Advance(3600.0, kFrame);
        SCOPED_TRACE(hour);
        const double z = runner.TrackZ();
        ASSERT_TRUE(Playing());
        EXPECT_NEAR(z - before, 50.0 * 3600.0, 1.0);
        EXPECT_LT(std::fabs(runner.transform().position().z), 8192.0f);
        EXPECT_GT(ring.spawnPoint.z, runner.transform().position().z + 300.0f);
        EXPECT_EQ(RunState::instance->score, RunState::DistanceFor(z));
        EXPECT_EQ(eng::SceneManager::LiveObjectCount(), objects);
        before = z;
    }
    // At an ordinary frame rate the runner still makes its exact step every frame.
    const double z = runner.TrackZ();
    Frames(120);
    EXPECT_NEAR(runner.TrackZ() - z, 100.0, 0.01);
    // Items are still placed to the hundredth: their pools stayed at the origin all along.
    eng::GameObject& coin = *ObjectPoolingManager::instance->coinPool->GetObject();
    const eng::Vec3 at = runner.transform().position() + eng::Vec3(8.0f, 1.0f, 123.45f);
    coin.transform().SetPosition(at);
    EXPECT_NEAR(coin.transform().position().z, at.z, 1e-3f);
    // Nothing but the power-up gate's timer, which opens the gate every 15 seconds whatever the track holds.
    for (const std::string& line : eng::Log::Lines()) EXPECT_EQ(line, "Generate Power Up");
}

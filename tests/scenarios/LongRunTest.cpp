// A long run headless: the endless track must hold a constant number of objects, and nothing in
// ten minutes of play may write an error line (the fixture fails the test on any at teardown).
#include "engine/object/SceneManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/PlatformManager.h"
#include "tests/game/GameFixture.h"

class LongRunTest : public GameTest {};

TEST_F(LongRunTest, TenMinutesOfRunningHoldAConstantNumberOfObjectsAndTheRingStaysAhead) {
    LoadRun();
    Tap();
    Advance(5.0);
    const size_t objects = eng::SceneManager::LiveObjectCount();
    for (int minute = 0; minute < 10; ++minute) {
        Advance(60.0);
        EXPECT_EQ(eng::SceneManager::LiveObjectCount(), objects) << "after minute " << minute + 1;
        // The platform ring always reaches past the runner.
        EXPECT_GT(PlatformManager::instance->spawnPoint.z, PlayerScript::instance->transform().position().z + 300.0f);
    }
    EXPECT_NEAR(PlayerScript::instance->TrackZ(), 50.0 * 605.0, 60.0);
}

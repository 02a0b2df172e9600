// A long run headless: the endless track must hold a constant number of objects, and nothing in
// ten minutes of play may write an error line (the fixture fails the test on any at teardown).
#include "engine/object/SceneManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/DestroyPowerUp.h"
#include "game/track/PlatformManager.h"
#include "tests/game/GameFixture.h"

namespace {
size_t Subtree(const eng::Transform& t) {
    size_t n = 1;
    for (const eng::Transform* c : t.children())
        if (c->IsAlive()) n += Subtree(*c);
    return n;
}

// Power-ups are made one by one and destroyed once passed, so how many are on the track at a given
// moment is the only thing the count may differ by: everything else is pooled.
size_t ObjectsBesidesPowerUps() {
    size_t powerUps = 0;
    for (const DestroyPowerUp* marker : eng::GameObject::FindObjectsOfType<DestroyPowerUp>(true))
        if (const eng::Transform* root = marker->transform().parent()) powerUps += Subtree(*root);
    return eng::SceneManager::LiveObjectCount() - powerUps;
}

class LongRunTest : public GameTest {};
} // namespace

TEST_F(LongRunTest, TenMinutesOfRunningHoldAConstantNumberOfObjectsAndTheRingStaysAhead) {
    LoadRun();
    Tap();
    Advance(5.0);
    const size_t objects = ObjectsBesidesPowerUps();
    for (int minute = 0; minute < 10; ++minute) {
        Advance(60.0);
        EXPECT_EQ(ObjectsBesidesPowerUps(), objects) << "after minute " << minute + 1;
        // The platform ring always reaches past the runner.
        EXPECT_GT(PlatformManager::instance->spawnPoint.z, PlayerScript::instance->transform().position().z + 300.0f);
    }
    EXPECT_NEAR(PlayerScript::instance->TrackZ(), 50.0 * 605.0, 60.0);
}

#include "game/track/BehindCamera.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "game/core/PlayerScript.h"
#include "game/track/PlatformManager.h"
#include "tests/game/GameFixture.h"

namespace {
class BehindCameraTest : public GameTest {
protected:
    static int MissingCameraLines() {
        int n = 0;
        for (const auto& l : eng::Log::Lines()) n += l == "main camera not found";
        return n;
    }
};
} // namespace

TEST_F(BehindCameraTest, WithoutACameraTheTrackSaysSoOnceASecondAndRecoversWithIt) {
    LoadRun();
    Tap();
    eng::Log::Clear(); // the scene's own start-up lines are not what this test counts
    eng::GameObject* cam = eng::GameObject::FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    Advance(2.0);
    cam->SetActive(false);
    const float spawnZ = PlatformManager::instance->spawnPoint.z;
    Advance(5.0);
    // Every marker of the ring and of the pools found no camera each second; one line a second.
    EXPECT_GE(MissingCameraLines(), 4);
    EXPECT_LE(MissingCameraLines(), 5);
    EXPECT_FLOAT_EQ(PlatformManager::instance->spawnPoint.z, spawnZ); // nothing was recycled

    cam->SetActive(true);
    const int lines = MissingCameraLines();
    Advance(3.0);
    EXPECT_EQ(MissingCameraLines(), lines);
    EXPECT_GT(PlatformManager::instance->spawnPoint.z, spawnZ);
    // and nothing else but the power-up gate's timer
    const auto all = eng::Log::Lines();
    EXPECT_EQ(MissingCameraLines() + std::count(all.begin(), all.end(), "Generate Power Up"), static_cast<int>(all.size()));
    eng::Log::Clear(); // those error lines were this test's point, counted above
}

#include "game/track/PlatformManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/track/DestroyPointOnPlatform.h"
#include "tests/game/track/TrackTestSupport.h"

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float kLength = 100.0f;

// A bare platform: its spawn point and recycle marker at the far end, and a child naming its template.
eng::Prefab Platform(const std::string& name) {
    // The name is captured by value because the builder runs later, when the parameter it came
    // from is gone.
    return {name, true, [name](GameObject& root) {
                GameObject::Create("from " + name, &root.transform());
                GameObject::Create("Spwan Point", &root.transform()).transform().SetLocalPosition({0, 0, kLength});
                GameObject& marker = GameObject::Create("Recycle Point", &root.transform());
                marker.transform().SetLocalPosition({0, 0, kLength});
                marker.AddComponent<DestroyPointOnPlatform>();
            }};
}

class PlatformManagerTest : public TrackTest {
protected:
    PlatformManager& Manager(int count, Vec3 start = {0, 0, -20}) {
        for (int i = 0; i < 4; ++i) templates_[i] = Platform(fmt::format("T{}", i));
        auto& pm = GameObject::Create("PlatformManager").AddComponent<PlatformManager>();
        pm.startPos = start;
        pm.minNoOfPlatform = count;
        for (int i = 0; i < count; ++i) pm.platform.push_back(&templates_[i % 4]);
        pm.onPowerUpAttempt = [this](Vec3 p) {
            attempts.push_back(p);
            Generator().isPowerOnScreen = true; // as a real attempt leaves it
        };
        pm.onPlaced = [this](GameObject& g) { placed.push_back(g.name); };
        return pm;
    }
    static GameObject& Path(int i) { return *GameObject::Find("Path # " + std::to_string(i)); }
    std::vector<Vec3> attempts;
    std::vector<std::string> placed;
    eng::Prefab templates_[4];
};
} // namespace

TEST_F(PlatformManagerTest, RingIsLaidEndToEndFromStartPosInTemplateOrder) {
    PlatformManager& pm = Manager(4);
    Frames(1);
    for (int i = 0; i < 4; ++i) {
        GameObject& p = Path(i);
        EXPECT_EQ(p.transform().position(), Vec3(0, 0, -20 + kLength * static_cast<float>(i)));
        EXPECT_NE(p.transform().Find("from T" + std::to_string(i)), nullptr);
    }
    EXPECT_EQ(pm.spawnPoint, Vec3(0, 0, -20 + 4 * kLength));
    // Each platform is named before its block is laid.
    EXPECT_EQ(placed, (std::vector<std::string>{"Path # 0", "Path # 1", "Path # 2", "Path # 3"}));
}

TEST_F(PlatformManagerTest, PowerUpAttemptsFollowTheRingIndex) {
    struct Case {
        int platforms;
        bool inPowerup;
        std::vector<int> after;
    };
    for (const Case& c : {Case{4, false, {0, 2}}, Case{12, false, {0, 2, 4, 6, 8}}, Case{4, true, {}}}) {
        Clean();
        SetUp();
        attempts.clear();
        PlayerScript::instance->inPowerup = c.inPowerup;
        Generator().isPowerOnScreen = true;
        Generator().CancelInvoke(PowerUpGenerator::kGeneratePowerUp); // the gate's own timer would open it in that frame too
        Manager(c.platforms);
        Frames(1);
        std::vector<Vec3> want;
        for (int i : c.after) want.push_back({0, 0, -20 + kLength * static_cast<float>(i + 1) + 5});
        EXPECT_EQ(attempts, want) << c.platforms << " platforms, inPowerup " << c.inPowerup;
        // Each attempt is followed by clearing the flag; without attempts nobody touches it.
        EXPECT_EQ(Generator().isPowerOnScreen, c.after.empty());
    }
}

TEST_F(PlatformManagerTest, RecyclePlacesAtTheSpawnPointWithXForcedToZero) {
    PlatformManager& pm = Manager(4, {5, 1, -20});
    PlayerScript::instance->inPowerup = true; // the ring gets no attempts; a recycle still makes one
    Frames(1);
    EXPECT_EQ(Path(0).transform().position(), Vec3(5, 1, -20));
    EXPECT_EQ(Path(3).transform().position(), Vec3(5, 1, 280));
    EXPECT_TRUE(attempts.empty());

    // Platform 0 has its marker at 80, so a camera at 81 is just far enough past it, while the
    // marker of platform 1 is still ahead at 180. One check falls within 1.1 s: the platform goes
    // to the old spawn point at 380, which then becomes 480. The attempt lies 10 past that, at
    // 490, not 5 as when the ring is laid.
    CameraAt(-20 + kLength + 1);
    Advance(1.1);
    EXPECT_EQ(Path(0).transform().position(), Vec3(0, 1, 380));
    EXPECT_EQ(Path(1).transform().position(), Vec3(5, 1, 80));
    EXPECT_EQ(pm.spawnPoint, Vec3(0, 1, 480));
    EXPECT_EQ(attempts, (std::vector<Vec3>{{0, 1, 490}}));
    EXPECT_EQ(placed.back(), "Path # 0");
    EXPECT_EQ(placed.size(), 5u);
}

TEST_F(PlatformManagerTest, MarkerLevelWithTheCameraStaysOneUnitBehindGoesAtItsNextCheck) {
    Manager(4);
    Frames(1);
    const float marker = -20 + kLength;
    CameraAt(marker);
    // Three checks pass with the camera level and nothing moves. The next one is due at about 4 s,
    // so the two half seconds below end before it, at 3.8 s, and after it, at 4.3 s.
    Advance(3.3);
    EXPECT_EQ(Path(0).transform().position().z, -20);

    CameraAt(marker + 1); // between two checks: nothing happens until the next one
    Advance(0.5);
    EXPECT_EQ(Path(0).transform().position().z, -20);
    Advance(0.5);
    EXPECT_EQ(Path(0).transform().position().z, -20 + 4 * kLength);
}

TEST_F(PlatformManagerTest, FirstCheckComesOneSecondAfterTheRingIsBuilt) {
    Manager(4);
    CameraAt(-20 + kLength + 1); // platform 0 is behind from the start
    Frames(1);
    Advance(0.9);
    EXPECT_EQ(Path(0).transform().position().z, -20);
    Advance(0.2);
    EXPECT_EQ(Path(0).transform().position().z, -20 + 4 * kLength);
}

TEST_F(PlatformManagerTest, RingStaysContiguousAndInOrderOverALongRun) {
    PlatformManager& pm = Manager(4);
    Frames(1);
    std::vector<std::string> order;
    placed.clear();
    // The camera runs 60 units a second for 30 s: nine recycles or so, each in ring order.
    for (int s = 0; s < 30 * 60; ++s) {
        CameraAt(camera_->transform().localPosition().z < 0 ? 0.0f : camera_->transform().localPosition().z + 1.0f);
        Frames(1);
    }
    ASSERT_GE(placed.size(), 8u);
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i], "Path # " + std::to_string(i % 4));
    std::vector<float> zs;
    for (int i = 0; i < 4; ++i) zs.push_back(Path(i).transform().position().z);
    // Recycling changes which platform is in front, so the depths are sorted before the gaps are
    // measured. The gaps are compared exactly, which would show any drift built up over many
    // moves.
    std::sort(zs.begin(), zs.end());
    for (int i = 1; i < 4; ++i) EXPECT_EQ(zs[i] - zs[i - 1], kLength);
    EXPECT_EQ(pm.spawnPoint.z, zs.back() + kLength);
    // At most one platform length (plus a second's run) lies behind the camera.
    EXPECT_GT(zs.front() + kLength, camera_->transform().position().z - 61.0f);
}

TEST_F(PlatformManagerTest, FailedRecycleIsLoggedAndTriedAgainEachSecond) {
    Manager(4);
    Frames(1);
    GameObject::Destroy(&PlatformManager::instance->gameObject());
    CameraAt(-20 + kLength + 1);
    const std::string line =
        "DestroyPointOnPlatform.CheckForCameraPosition: " + std::string(eng::MissingReference("PlatformManager").what());
    ExpectError(line);
    // The checks at one and two seconds both fall in this span. Two equal errors show that a
    // failed check does not end the repetition.
    Advance(2.2);
    int failures = 0;
    for (const auto& l : eng::Log::Entries()) failures += l.level == eng::LogLevel::Error && l.text == line;
    EXPECT_EQ(failures, 2);
}

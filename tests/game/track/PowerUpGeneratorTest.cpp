#include "game/track/PowerUpGenerator.h"

#include <algorithm>

#include "content/models/PowerUpModels.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/DestroyPowerUp.h"
#include "tests/game/GameFixture.h"

using eng::GameObject;
using eng::Vec3;

namespace {
class PowerUpGeneratorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadRun();
        Gen().CancelInvoke("GeneratePowerUp");
    }
    static PowerUpGenerator& Gen() { return *PowerUpGenerator::instance; }
    static std::vector<GameObject*> PowerUps() {
        std::vector<GameObject*> out;
        for (DestroyPowerUp* marker : GameObject::FindObjectsOfType<DestroyPowerUp>(true))
            out.push_back(&marker->transform().parent()->gameObject());
        return out;
    }
};
} // namespace

TEST(PowerUpPoseTest, TheTemplateNameDecidesThePoseFirstMatchFirst) {
    struct Case {
        const char* name;
        Vec3 offset, euler;
    };
    for (const Case& c : {Case{"magnet", {0, 2.5f, -10}, {90, 0, 0}}, Case{"butterfly", {0, 2.5f, -10}, {32, -180, 0}},
                          Case{"magnet butterfly", {0, 2.5f, -10}, {90, 0, 0}}, Case{"Unicorn", {0, 1, -10}, {0, 0, 0}},
                          Case{"unicorn", {0, 1, -10}, {0, 0, 0}}, Case{"Magnet", {0, 2.5f, -10}, {0, 0, 0}},
                          Case{"2x booster", {0, 2.5f, -10}, {0, 0, 0}}}) {
        const PowerUpGenerator::Pose p = PowerUpGenerator::PoseFor(c.name);
        EXPECT_EQ(p.offset, c.offset) << c.name;
        EXPECT_EQ(p.eulerDegrees, c.euler) << c.name;
    }
}

TEST_F(PowerUpGeneratorTest, EachOpenAttemptClosesTheGateAndSevenInTenPlaceOneInTheCentreLane) {
    for (GameObject* g : PowerUps()) eng::Destroy(g);
    Frames(1);
    int placed = 0;
    const Vec3 at(8.0f, 3.0f, 500.0f); // an outer lane's x: never used
    for (int i = 0; i < 300; ++i) {
        Gen().isPowerOnScreen = false;
        Gen().GenerateRandomPower(at);
        EXPECT_TRUE(Gen().isPowerOnScreen);
        Gen().GenerateRandomPower(at); // a closed gate: nothing more
        const std::vector<GameObject*> now = PowerUps();
        ASSERT_LE(now.size(), 1u);
        if (now.empty()) continue;
        ++placed;
        const GameObject& p = *now[0];
        const Vec3 pos = p.transform().position();
        EXPECT_EQ(pos, Vec3(0, at.y + PowerUpGenerator::PoseFor(p.name).offset.y, at.z - 10)) << p.name;
        eng::Destroy(now[0]);
        Frames(1);
    }
    EXPECT_NEAR(placed, 210, 30);
}

TEST_F(PowerUpGeneratorTest, TheGateOpensEveryFifteenSecondsByItself) {
    Gen().InvokeRepeating("GeneratePowerUp", 0.0f, PowerUpGenerator::kGatePeriod);
    Frames(1);
    eng::Log::Clear();
    Gen().isPowerOnScreen = true;
    Advance(14.9);
    EXPECT_TRUE(Gen().isPowerOnScreen);
    Advance(0.2);
    EXPECT_FALSE(Gen().isPowerOnScreen);
    EXPECT_EQ(eng::Log::Lines(), std::vector<std::string>{"Generate Power Up"});
}

TEST_F(PowerUpGeneratorTest, EveryTemplateCarriesItsTagTriggerAndCleanUpAtTheBackInItsPose) {
    const std::vector<std::pair<std::string, std::string>> tags{
        {"magnet", "MagnetPower"}, {"butterfly", "JatPackPower"}, {"2x booster", "BoostPower"},
        {"boomstick", "BoomStick"}, {"unicorn", "Unicorn"}};
    ASSERT_EQ(Gen().powerUps.size(), tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        const eng::Prefab& t = *Gen().powerUps[i];
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.name, tags[i].first);
        const PowerUpGenerator::Pose pose = PowerUpGenerator::PoseFor(t.name);
        GameObject& copy = eng::Instantiate(t, {0, 5, 100}, eng::QuatFromEuler(pose.eulerDegrees));
        EXPECT_EQ(copy.tag, tags[i].second);
        const auto* box = copy.GetComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        // Big enough to take with the runner's body, never reaching into the next lane (8 away).
        const eng::Bounds b = box->bounds();
        EXPECT_LT(b.max.x - b.min.x, 8.0f);
        const eng::Transform* cleanUp = copy.transform().Find("Clean Up");
        ASSERT_NE(cleanUp, nullptr);
        ASSERT_NE(cleanUp->gameObject().GetComponent<DestroyPowerUp>(), nullptr);
        // Reclaimed only once (within a unit) its whole volume is behind the camera: a tipped
        // pose makes the volume's world box reach a little past its own back face.
        EXPECT_GT(cleanUp->position().z, copy.transform().position().z + 1.0f);
        EXPECT_NEAR(cleanUp->position().z, b.max.z, 1.0f);
        // The looks stand upright whatever the pose.
        const eng::Quat looks = copy.transform().Find("Upright")->rotation();
        EXPECT_NEAR(std::fabs(looks.w), 1.0f, 1e-4f);
        eng::Destroy(&copy);
    }
}

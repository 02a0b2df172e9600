#include "game/track/PowerUpGenerator.h"

#include <algorithm>

#include "content/models/PowerUpModels.h"
#include "engine/base/Random.h"
#include "engine/object/SceneManager.h"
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
        Gen().CancelInvoke(PowerUpGenerator::kGeneratePowerUp);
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
    // The name with both words takes the magnet's pose, which fixes the order of the tests. Case
    // counts for the turn of the magnet but not for the lower height of the unicorn, and an
    // unknown name gets height 2.5 and no turn.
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
        // Both calls are covered by this one count: the first may place a single copy, and the
        // second must add none.
        const std::vector<GameObject*> now = PowerUps();
        ASSERT_LE(now.size(), 1u);
        if (now.empty()) continue;
        ++placed;
        const GameObject& p = *now[0];
        const Vec3 pos = p.transform().position();
        EXPECT_EQ(pos, Vec3(0, at.y + PowerUpGenerator::PoseFor(p.name).offset.y, at.z - 10)) << p.name;
        // The copy is removed before the next round, because the count above starts from zero each
        // time.
        eng::Destroy(now[0]);
        Frames(1);
    }
    // 300 attempts at 0.7 give 210 on average with a standard deviation of about 8, so a margin of
    // 30 is nearly four deviations and chance alone rarely fails the test.
    EXPECT_NEAR(placed, 210, 30);
}

TEST_F(PowerUpGeneratorTest, TheGateOpensEveryFifteenSecondsByItself) {
    Gen().InvokeRepeating(PowerUpGenerator::kGeneratePowerUp, 0.0f, PowerUpGenerator::kGatePeriod);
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
    // The loop indexes both lists together, so a difference in length has to stop the test here.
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
        // A rotation with w at 1 or -1 is no rotation at all, so the child must undo exactly the
        // turn its parent was given.
        EXPECT_NEAR(std::fabs(looks.w), 1.0f, 1e-4f);
        eng::Destroy(&copy);
    }
}

TEST_F(PowerUpGeneratorTest, AHandedBackPowerUpIsPlacedAgainAsANewCopyWouldBeAndNothingIsMade) {
    for (GameObject* g : PowerUps()) eng::Destroy(g);
    Frames(1);
    Gen().powerUps = {Gen().powerUps.front()}; // the magnet: a tipped pose to restore
    const Vec3 at(0.0f, 0.0f, 400.0f);
    auto place = [&] {
        // A seed whose first draw opens the attempt.
        for (uint64_t seed = 1;; ++seed) {
            // The draw is tried out and the same seed is then set again, so that the generator's
            // own first draw repeats the value just seen. Results from 3 to 9 place a power-up,
            // which is the seven in ten measured above.
            eng::Random::Seed(seed);
            if (eng::Random::Range(0, 10) >= 3) {
                eng::Random::Seed(seed);
                break;
            }
        }
        Gen().isPowerOnScreen = false;
        Gen().GenerateRandomPower(at);
        const std::vector<GameObject*> out = PowerUps();
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? nullptr : out[0];
    };
    GameObject* first = place();
    ASSERT_NE(first, nullptr);
    const eng::Quat pose = first->transform().rotation();
    Frames(1);
    // Taken: switched off at once, kept, and its once-a-second check no longer clears the gate.
    first->transform().SetPosition({0, 0, -5000});
    first->transform().SetRotation(eng::Quat(1, 0, 0, 0));
    PowerUpGenerator::HandBack(*first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(Gen().spareCount(), 1u);
    Gen().isPowerOnScreen = true;
    Advance(3.0);
    EXPECT_TRUE(Gen().isPowerOnScreen) << "a handed-back copy still judged the gate";

    const size_t objects = eng::SceneManager::LiveObjectCount();
    GameObject* again = place();
    ASSERT_EQ(again, first) << "the spare copy is placed again";
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(Gen().spareCount(), 0u);
    // An equal number of live objects shows that the second placement reused the copy without
    // building another beside it.
    EXPECT_EQ(eng::SceneManager::LiveObjectCount(), objects);
    EXPECT_EQ(again->transform().position(), Vec3(0, PowerUpGenerator::PoseFor("magnet").offset.y, 390));
    EXPECT_NEAR(std::fabs(glm::dot(again->transform().rotation(), pose)), 1.0f, 1e-5f);
    // Its clean-up starts again: once behind the camera it opens the gate and goes back.
    again->transform().SetPosition({0, 2.5f, -5000});
    Gen().isPowerOnScreen = true;
    Advance(2.5);
    EXPECT_FALSE(Gen().isPowerOnScreen);
    EXPECT_FALSE(again->activeSelf());
    EXPECT_EQ(Gen().spareCount(), 1u);

    // Something the generator did not place is destroyed, as before.
    GameObject& stray = eng::Instantiate(*Gen().powerUps.front(), {0, 0, 900});
    eng::Ref<GameObject> strayRef(&stray);
    PowerUpGenerator::HandBack(stray);
    EXPECT_FALSE(strayRef);
    EXPECT_EQ(Gen().spareCount(), 1u);
}

#include <deque>

#include "game/track/DestroyObstacle.h"
#include "game/track/DestroyOnStart.h"
#include "game/track/DestroyPowerUp.h"
#include "game/track/ObjectPooling.h"
#include "tests/game/track/TrackTestSupport.h"

using eng::GameObject;
using eng::Ref;

namespace {
// A pooled item as the content makes them: the marker on a child of the item.
const eng::Prefab kItem{"item", true, [](GameObject& root) {
                            GameObject::Create("Clean Up", &root.transform()).AddComponent<DestroyObstacle>();
                        }};

class CleanupTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        pool_ = &GameObject::Create("pool").AddComponent<ObjectPooling>();
        pool_->objectToPool = {&kItem};
        Frames(1);
    }
    // What every layout does: take, place, switch on.
    GameObject& Place(float z) {
        GameObject& g = *pool_->GetObject();
        g.transform().SetPosition({0, 0, z});
        g.SetActive(true);
        return g;
    }
    ObjectPooling* pool_ = nullptr;
};
} // namespace

TEST_F(CleanupTest, ItemLevelWithTheCameraStaysOneAFractionBehindGoesAtItsNextCheck) {
    GameObject& item = Place(50);
    Frames(1); // its marker starts: checks about 1, 2, 3 ... s from now
    CameraAt(50);
    Advance(2.5);
    EXPECT_TRUE(item.activeSelf());
    CameraAt(50.01f);
    Advance(0.3);
    EXPECT_TRUE(item.activeSelf()) << "reclaimed before its next check";
    Advance(0.4);
    EXPECT_FALSE(item.activeSelf());
    EXPECT_EQ(pool_->GetObject().Get(), &item);
}

TEST_F(CleanupTest, FirstCheckComesOneSecondAfterTheStartStep) {
    GameObject& item = Place(-2000); // already behind the camera
    GameObject& power = GameObject::Create("magnet");
    power.transform().SetLocalPosition({0, 0, -2000});
    GameObject::Create("Clean Up", &power.transform()).AddComponent<DestroyPowerUp>();
    const Ref<GameObject> powerRef = &power;
    Frames(1);
    Advance(0.9);
    EXPECT_TRUE(item.activeSelf());
    EXPECT_TRUE(powerRef.IsAlive());
    Advance(0.2);
    EXPECT_FALSE(item.activeSelf());
    EXPECT_FALSE(powerRef.IsAlive());
}

TEST_F(CleanupTest, EveryMarkerKeepsItsOwnPhase) {
    GameObject& early = Place(10);
    Advance(0.5);
    GameObject& late = Place(10);
    Advance(0.6); // early has checked once, with the camera far behind; late not yet
    CameraAt(20);  // both are behind from now on
    Advance(0.5);  // late's first check comes before early's second
    EXPECT_TRUE(early.activeSelf());
    EXPECT_FALSE(late.activeSelf());
    Advance(0.5);
    EXPECT_FALSE(early.activeSelf());
}

TEST_F(CleanupTest, ReusedItemIsReclaimedAgainWithoutASecondStart) {
    GameObject& item = Place(10);
    Frames(1);
    CameraAt(20);
    Advance(1.1);
    ASSERT_FALSE(item.activeSelf());

    ASSERT_EQ(&Place(100), &item);
    Advance(2.0);
    EXPECT_TRUE(item.activeSelf());
    CameraAt(101);
    Advance(1.0);
    EXPECT_FALSE(item.activeSelf());
    EXPECT_EQ(pool_->objectArrayList.size(), 1u);
}

TEST_F(CleanupTest, PassedPowerUpClearsTheFlagAndIsDestroyed) {
    GameObject& power = GameObject::Create("magnet");
    power.transform().SetLocalPosition({0, 2.5f, 10});
    GameObject::Create("Clean Up", &power.transform()).AddComponent<DestroyPowerUp>();
    Ref<GameObject> ref = &power;
    Generator().isPowerOnScreen = true;
    Frames(1);
    CameraAt(10);
    Advance(1.5);
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_TRUE(Generator().isPowerOnScreen);
    CameraAt(10.5f);
    Advance(1.0);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(Generator().isPowerOnScreen);
}

TEST_F(CleanupTest, DestroyOnStartRemovesItsObjectAtOnce) {
    GameObject& aid = GameObject::Create("gizmo");
    aid.AddComponent<DestroyOnStart>();
    EXPECT_FALSE(Ref<GameObject>(&aid).IsAlive());

    // Inside a template the aid is gone by the time the copy is handed out; the rest stays.
    const eng::Prefab withAid{"stairs", true, [](GameObject& root) {
                                  GameObject::Create("guide", &root.transform()).AddComponent<DestroyOnStart>();
                                  GameObject::Create("step", &root.transform());
                              }};
    GameObject& copy = eng::Instantiate(withAid);
    EXPECT_EQ(copy.transform().Find("guide"), nullptr);
    EXPECT_NE(copy.transform().Find("step"), nullptr);
}

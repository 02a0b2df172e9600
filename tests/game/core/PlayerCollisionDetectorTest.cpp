#include "game/core/PlayerCollisionDetector.h"

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/ObjectPooling.h"
#include "game/track/ObjectPoolingManager.h"
#include "game/ui/GamePlayGUI.h"
#include "tests/game/GameFixture.h"

using eng::GameObject;
using eng::Vec3;

namespace {
class PlayerCollisionDetectorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadRun();
        Tap();
    }
    static PlayerScript& Runner() { return *PlayerScript::instance; }
    static PlayerCollisionDetector& Detector() { return *Runner().GetComponent<PlayerCollisionDetector>(); }
    static GamePlayGUI& Gui() { return *GamePlayGUI::instance; }
    static GameObject& Item(const std::string& tag, const std::string& name = "item") { return TaggedItem(tag, name); }
    static void Enter(GameObject& item) { RunInto(item); }
    static bool Frozen() { return eng::Time::timeScale() == 0.0f; }
    static bool Dying() { return Runner().playerFBX->GetComponent<eng::Animation>()->IsPlaying("die_new"); }
};

// These are not poses the runner gets into by playing: the table test sets the matching flags by
// hand.
enum class Pose { Running, Rolling, InTheAir, Flying, Unicorn };
// Fatal freezes time, raises the save-me panel and plays the death animation. Survives leaves the
// run going but still notes the object as collidedObject. Bounce throws the runner up at
// jumpHeight, and Ignored does not even note the object.
enum class Outcome { Fatal, Survives, Bounce, Ignored };

const char* PoseName(Pose p) {
    switch (p) {
    case Pose::Running: return "running";
    case Pose::Rolling: return "rolling";
    case Pose::InTheAir: return "in the air";
    case Pose::Flying: return "flying";
    case Pose::Unicorn: return "on the unicorn";
    }
    // The cases above return for each enumerator, so this serves a value outside the enumeration
    // and gives the function a result on that path too.
    return "?";
}
} // namespace

TEST_F(PlayerCollisionDetectorTest, WhatEndsTheRunDependsOnTheTagAndThePose) {
    struct Row {
        const char* tag;
        Pose pose;
        Outcome outcome;
    };
    using P = Pose;
    using O = Outcome;
    const Row rows[] = {
        {"Train", P::Running, O::Fatal},           {"Train", P::Rolling, O::Fatal},
        {"Train", P::Flying, O::Survives},         {"Train", P::Unicorn, O::Fatal},
        {"SmallBarigade", P::Running, O::Fatal},   {"SmallBarigade", P::Rolling, O::Fatal},
        {"SmallBarigade", P::Flying, O::Survives}, {"SmallBarigade", P::InTheAir, O::Fatal},
        {"LargeBarigade", P::Running, O::Fatal},   {"LargeBarigade", P::Rolling, O::Survives},
        {"LargeBarigade", P::Flying, O::Survives}, {"LargeBarigade", P::Unicorn, O::Fatal},
        {"Stair", P::Running, O::Fatal},           {"Stair", P::Rolling, O::Fatal},
        {"Stair", P::Flying, O::Fatal},            {"Stair", P::Unicorn, O::Fatal},
        {"Mushroom", P::Running, O::Fatal},        {"Mushroom", P::Rolling, O::Fatal},
        {"Mushroom", P::Flying, O::Survives},      {"Mushroom", P::InTheAir, O::Bounce},
        {"Mushroom", P::Unicorn, O::Ignored},      {"mushroom", P::Running, O::Survives},
        {"Untagged", P::Running, O::Survives},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + ", " + PoseName(row.pose));
        eng::Time::SetTimeScale(1.0f);
        GameManager::instance->rewadedVideoPanel->SetActive(false);
        PlayerScript& r = Runner();
        r.playerFBX->GetComponent<eng::Animation>()->Play("run_new");
        r.collidedObject = nullptr;
        r.isRolling = row.pose == Pose::Rolling;
        r.controller->isGrounded = row.pose != Pose::InTheAir;
        r.moveDirection.y = 0.0f;
        r.unicorn->SetActive(row.pose == Pose::Unicorn);
        PlayerPowerManager::instance->isJetpackEnabled = row.pose == Pose::Flying;
        eng::Audio::Recorder()->events.clear();

        GameObject& item = Item(row.tag);
        Enter(item);

        const bool fatal = row.outcome == Outcome::Fatal;
        EXPECT_EQ(Frozen(), fatal);
        EXPECT_EQ(GameManager::instance->rewadedVideoPanel->activeSelf(), fatal) << "the save-me panel";
        EXPECT_EQ(Dying(), fatal);
        EXPECT_EQ(Plays("sfx_whop"), 0) << "nothing asks for the whop";
        EXPECT_TRUE(Playing()) << "the run is frozen, not over";
        EXPECT_EQ(r.moveDirection.y, row.outcome == Outcome::Bounce ? GameManager::instance->jumpHeight : 0.0f);
        EXPECT_EQ(Plays("sfx_boing"), row.outcome == Outcome::Bounce ? 1 : 0);
        EXPECT_EQ(r.collidedObject.Get(), row.outcome == Outcome::Ignored ? nullptr : &item);
        eng::Destroy(&item);
    }
}

TEST_F(PlayerCollisionDetectorTest, TwoHazardsInOneStepFreezeTheRunOnce) {
    GameObject& a = Item("SmallBarigade");
    GameObject& b = Item("Train");
    Enter(a);
    Enter(b);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(GameManager::instance->rewadedVideoPanel->activeSelf());
    EXPECT_EQ(Plays("sfx_whop"), 0);
    Frames(30);
    EXPECT_TRUE(Frozen()) << "time stays held while the panel is up";
}

TEST_F(PlayerCollisionDetectorTest, CoinsGemsAndCandiesCountWithTheirSoundsAndGoBackToTheirPools) {
    struct Row {
        const char* tag;
        int coins, gems;
        const char* sound;
    };
    const Row rows[] = {
        {"Coin", 1, 0, "sfx_coin"},   {"Gem", 0, 1, "sfx_coin"},    {"Choco", 0, 1, "sfx_candy"},
        {"Sweet", 0, 1, "sfx_candy"}, {"Paper", 0, 1, "sfx_candy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        const int coins = Run().coinsCollected, gems = Run().gemsCollected;
        eng::Audio::Recorder()->events.clear();
        GameObject& item = Item(row.tag);
        Enter(item);
        EXPECT_EQ(Run().coinsCollected - coins, row.coins);
        EXPECT_EQ(Run().gemsCollected - gems, row.gems);
        EXPECT_EQ(Plays(row.sound), 1);
        EXPECT_FALSE(item.activeSelf()) << "switched off, so its pool may hand it out again";
        EXPECT_EQ(Runner().collidedObject.Get(), &item);
    }
    EXPECT_FALSE(Frozen());
}

TEST_F(PlayerCollisionDetectorTest, AStairCoinComesBackTwoSecondsOfGameTimeLater) {
    GameObject& coin = Item("StairCoin");
    Enter(coin);
    EXPECT_EQ(Run().coinsCollected, 1);
    EXPECT_EQ(Plays("sfx_coin"), 1);
    EXPECT_TRUE(eng::Log::Contains("stair coin"));
    EXPECT_FALSE(coin.activeSelf());
    // A freeze holds its clock: the save-me panel is no time at all.
    eng::Time::SetTimeScale(0.0f);
    Advance(5.0);
    EXPECT_FALSE(coin.activeSelf());
    eng::Time::SetTimeScale(1.0f);
    Advance(1.9);
    EXPECT_FALSE(coin.activeSelf());
    Advance(0.2);
    EXPECT_TRUE(coin.activeSelf());
}

TEST_F(PlayerCollisionDetectorTest, AFlankHitTurnsTheRunnerBackOneLaneWithAKnock) {
    enum Swipe { L, R };
    struct Row {
        const char* what;
        std::vector<Swipe> swipes; // from the middle lane, in quick succession
        int lane, back;
    };
    const Row rows[] = {
        {"out to the right after a swerve", {L, R, R}, 2, 1},
        {"into the middle from the left", {L, R}, 1, 0},
        {"into the middle from the right", {R, L}, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlayerScript& r = Runner();
        r.currentLane = r.previousLane = 1;
        Advance(0.5); // back on the middle lane's line
        eng::Audio::Recorder()->events.clear();
        for (Swipe s : row.swipes) s == L ? r.LeftSwiped() : r.RightSwiped();
        ASSERT_EQ(r.currentLane, row.lane);
        GameObject& flank = Item("Side Collider");
        Enter(flank);
        EXPECT_EQ(r.currentLane, row.back) << "back to the lane it came from, not further";
        EXPECT_EQ(Plays("sfx_bump"), 1);
        EXPECT_FALSE(Frozen());
        Advance(1.0);
        EXPECT_NEAR(r.transform().position().x, GameManager::instance->LaneX(row.back), 1e-3f);
        eng::Destroy(&flank);
    }
}

TEST_F(PlayerCollisionDetectorTest, PickUpsFillTheirBarsCountAndAreRemoved) {
    struct Row {
        const char* tag;
        // A pointer to the GUI's member, so a row can name its bar without holding an object; the
        // test applies it to the current GUI. Three of the pick-ups share FillBarButterfly.
        eng::Ref<eng::Image> GamePlayGUI::*bar;
        int magnets, boosters, boomSticks;
        bool inPowerup;
    };
    const Row rows[] = {
        {"MagnetPower", &GamePlayGUI::FillBarMagnet, 1, 0, 0, true},
        {"BoostPower", &GamePlayGUI::FillBar2X, 0, 1, 0, false},
        {"JatPackPower", &GamePlayGUI::FillBarButterfly, 0, 0, 0, false},
        {"BoomStick", &GamePlayGUI::FillBarButterfly, 0, 0, 1, true},
        {"Unicorn", &GamePlayGUI::FillBarButterfly, 0, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        PlayerCollisionDetector& d = Detector();
        // Counts and the inPowerup flag are put back so that each row shows its own pick-up's
        // effect. The flag left set by MagnetPower would otherwise make BoostPower look wrong.
        d._Magnets = d._BoostPower = d.BoomStick = 0;
        Runner().inPowerup = false;
        (Gui().*row.bar)->fillAmount = 0.3f;
        (Gui().*row.bar)->gameObject().transform().parent()->gameObject().SetActive(false);
        eng::Audio::Recorder()->events.clear();
        // Held in a Ref, which turns false once its object is destroyed; a plain pointer would
        // dangle and could not be tested.
        eng::Ref<GameObject> pickUp = &Item(row.tag);
        Enter(*pickUp);
        EXPECT_FALSE(pickUp) << "destroyed";
        EXPECT_EQ(Plays("sfx_powerup"), 1);
        // The bar was set to 0.3 beforehand, so 1 means that the pick-up refilled it.
        EXPECT_EQ((Gui().*row.bar)->fillAmount, 1.0f);
        // The bar's parent was switched off above, so the check is on the hierarchy: the bar's own
        // flag would say nothing about whether it can be seen.
        EXPECT_TRUE((Gui().*row.bar)->gameObject().activeInHierarchy()) << "its bar shows";
        EXPECT_EQ(d._Magnets, row.magnets);
        EXPECT_EQ(d._BoostPower, row.boosters);
        EXPECT_EQ(d.BoomStick, row.boomSticks);
        EXPECT_EQ(Runner().inPowerup, row.inPowerup);
    }
    // Holds because the Unicorn row comes last; moving that row would leave this check depending
    // on a later pick-up.
    EXPECT_TRUE(Runner().inCart) << "the unicorn was mounted";
}

TEST_F(PlayerCollisionDetectorTest, TheUnicornSweepsAwayEveryStairwayOnTheTrack) {
    ObjectPooling& pool = *ObjectPoolingManager::instance->stairsNormal;
    eng::Ref<GameObject> stairs[2];
    for (auto& s : stairs) {
        // GetObject hands the stairs over and the test switches them on itself, so that they stand
        // on the track like placed ones.
        s = pool.GetObject();
        s->SetActive(true);
    }
    // A control object from another pool, which shows that the sweep picks out stairways and does
    // not clear whatever is active.
    eng::Ref<GameObject> box = ObjectPoolingManager::instance->woodBox->GetObject();
    box->SetActive(true);
    Enter(Item("Unicorn"));
    Frames(1);
    EXPECT_FALSE(stairs[0]);
    EXPECT_FALSE(stairs[1]);
    EXPECT_TRUE(box) << "a crate is no stairway";
    // Both stairs taken from this pool are gone by now, so it must not hand out a destroyed one.
    eng::Ref<GameObject> fresh = pool.GetObject();
    EXPECT_TRUE(fresh) << "the pool makes new stairs for later blocks";
}

TEST_F(PlayerCollisionDetectorTest, ARainbowRisesTwentyBeyondItsPickUpAndGrowsInAQuarterSecond) {
    GameObject& pickUp = Item("Rainbow");
    pickUp.transform().SetLocalPosition({8, 1.5f, 340});
    Enter(pickUp);
    GameObject& bow = *Runner().rainBow;
    EXPECT_TRUE(bow.activeSelf());
    // The rainbow keeps the pick-up's x, stands on the ground instead of at 1.5, and lies 20
    // further on: 340 becomes 360.
    EXPECT_EQ(bow.transform().localPosition(), Vec3(8, 0, 360));
    EXPECT_EQ(bow.transform().localScale(), Vec3(0));
    // Caught partway through, the scale must lie between its ends, which proves that it grows and
    // does not jump to full size.
    Frames(6);
    EXPECT_GT(bow.transform().localScale().x, 0.2f);
    EXPECT_LT(bow.transform().localScale().x, 0.9f);
    Advance(0.25);
    EXPECT_EQ(bow.transform().localScale(), Vec3(1));
    EXPECT_EQ(Plays("sfx_powerup"), 1);
}

TEST_F(PlayerCollisionDetectorTest, ALetterIsTakenByItsIndexAndAMisnamedOneIsReportedAndRemoved) {
    // "0" is here because it is a valid index and must not be mistaken for a failed reading.
    for (const char* name : {"3", "0"}) {
        eng::Ref<GameObject> letter = &Item("Alphabet", name);
        Enter(*letter);
        EXPECT_FALSE(letter) << name;
    }
    // Announced before the letter is entered, as the error is logged during Enter.
    ExpectError("letter object \"B\"");
    eng::Ref<GameObject> misnamed = &Item("Alphabet", "B");
    Enter(*misnamed);
    EXPECT_FALSE(misnamed);
    // Two proper letters and the misnamed one make three: the sound does not depend on the name
    // being readable.
    EXPECT_EQ(Plays("sfx_powerup"), 3);

    int32_t index = -1;
    struct Case {
        const char* name;
        bool ok;
        int32_t index;
    };
    // A name must consist of digits alone. An empty name, a trailing letter, a leading space and a
    // sign are refused, and so is 99999999999, which is beyond the 2147483647 an int32_t can hold.
    for (const Case c : {Case{"12", true, 12}, Case{"0", true, 0}, Case{"", false, 0}, Case{"1a", false, 0},
                         Case{" 1", false, 0}, Case{"-1", false, 0}, Case{"99999999999", false, 0}}) {
        EXPECT_EQ(PlayerCollisionDetector::LetterIndex(c.name, index), c.ok) << '"' << c.name << '"';
        // After a refusal the content of index is not checked, so callers should go by the
        // returned bool.
        if (c.ok) {
            EXPECT_EQ(index, c.index);
        }
    }
}

TEST_F(PlayerCollisionDetectorTest, TheJugJumpIsClearedByName) {
    Runner().jugPicked = true;
    EXPECT_TRUE(Detector().CallByName(PlayerCollisionDetector::kSetJugPowerUpFalse));
    EXPECT_FALSE(Runner().jugPicked);
}

// At 100 units per second a frame of 1/3 s carries the runner 33 units, further than any row of
// coins is spaced and than any obstacle is deep: the physics sweep must still see every one.
TEST_F(PlayerCollisionDetectorTest, AtOneHundredUnitsASecondNothingInThePathIsMissedAtAnyFrameTime) {
    struct Hazard {
        eng::Ref<ObjectPooling> ObjectPoolingManager::*pool;
        const char* what;
    };
    const Hazard hazards[] = {
        {&ObjectPoolingManager::stonePool, "stone"},          {&ObjectPoolingManager::smallTreePool, "bush"},
        {&ObjectPoolingManager::flowerArchPool, "arch"},      {&ObjectPoolingManager::largePalmTreePool, "palm"},
        {&ObjectPoolingManager::stairsNormal, "stairs"},      {&ObjectPoolingManager::greenMushroomPool, "mushroom"},
        {&ObjectPoolingManager::nutPool, "nut"},              {&ObjectPoolingManager::woodBox, "crate"},
    };
    for (const double dt : {1.0 / 60.0, 1.0 / 3.0}) {
        SCOPED_TRACE(dt);
        LoadRun();
        Tap();
        PlayerScript& r = Runner();
        r.speed = 100.0f;
        // A stairway put down inside a cave takes itself away; this is about the sweep, not caves.
        for (GameObject* cave : GameObject::FindGameObjectsWithTag("InCave")) cave->SetActive(false);
        ObjectPoolingManager& pools = *ObjectPoolingManager::instance;
        const float z0 = r.transform().position().z;
        constexpr int kCoins = 12;
        eng::Ref<GameObject> coins[kCoins];
        for (int i = 0; i < kCoins; ++i) {
            coins[i] = pools.coinPool->GetObject();
            coins[i]->transform().SetPosition({0, 0, z0 + 40.0f + 6.0f * static_cast<float>(i)});
            coins[i]->SetActive(true);
        }
        Advance(1.5, dt);
        EXPECT_EQ(Run().coinsCollected, kCoins);
        for (int i = 0; i < kCoins; ++i) EXPECT_FALSE(coins[i]->activeSelf()) << "coin " << i;

        for (const Hazard& h : hazards) {
            SCOPED_TRACE(h.what);
            eng::Ref<GameObject> item = (pools.*(h.pool))->GetObject();
            item->transform().SetPosition({0, 0, r.transform().position().z + 50.0f});
            item->SetActive(true);
            Advance(1.5, dt);
            EXPECT_TRUE(Frozen());
            EXPECT_EQ(r.collidedObject.Get(), item.Get());
            // Revived past it, the run goes on.
            item->SetActive(false);
            eng::Time::SetTimeScale(1.0f);
            GameManager::instance->rewadedVideoPanel->SetActive(false);
        }
    }
}

#include "game/core/RunEvents.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerCollisionDetector.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "tests/game/GameFixture.h"

using eng::GameObject;

namespace {
const char* KindName(PickUpKind k) {
    switch (k) {
    case PickUpKind::Coin: return "coin";
    case PickUpKind::Gem: return "gem";
    case PickUpKind::Candy: return "candy";
    case PickUpKind::Letter: return "letter";
    case PickUpKind::Magnet: return "magnet";
    case PickUpKind::Multiplier: return "multiplier";
    case PickUpKind::Wings: return "wings";
    case PickUpKind::BoomStick: return "boom stick";
    case PickUpKind::Unicorn: return "unicorn";
    case PickUpKind::Rainbow: return "rainbow";
    }
    return "?";
}

const char* PowerName(RunPower p) {
    switch (p) {
    case RunPower::Magnet: return "magnet";
    case RunPower::Wings: return "wings";
    case RunPower::BoomStick: return "boom stick";
    case RunPower::Unicorn: return "unicorn";
    case RunPower::Multiplier: return "multiplier";
    }
    return "?";
}

// What a listener heard, one line an event, so a mismatch reads as the story of the run.
class Heard : public eng::Behaviour, public RunListener {
public:
    std::vector<std::string> lines;
    void Awake() override { RunEvents::Listen(*this, *this); }
    void OnRunEvent(const RunEvent& e) override {
        switch (e.kind) {
        case RunEvent::Kind::Started: lines.push_back("started"); break;
        case RunEvent::Kind::PickedUp: lines.push_back(fmt::format("took {} {}", KindName(e.pickUp), e.count)); break;
        case RunEvent::Kind::FatalHit: lines.push_back("fatal hit"); break;
        case RunEvent::Kind::PowerOn: lines.push_back(fmt::format("{} on", PowerName(e.power))); break;
        case RunEvent::Kind::PowerOff: lines.push_back(fmt::format("{} off", PowerName(e.power))); break;
        case RunEvent::Kind::Ended: lines.push_back("ended"); break;
        }
    }
};

class RunEventsTest : public GameTest {
protected:
    static Heard& Listener() { return GameObject::Create("Heard").AddComponent<Heard>(); }
    static GameObject& Item(const std::string& tag, const std::string& name = "item") { return TaggedItem(tag, name); }
    static void Enter(GameObject& item) { RunInto(item); }
};
} // namespace

// Every row of the dispatch, in one run: what the run's listeners hear of each take, with the run's
// totals after it, and what becomes of the object.
TEST_F(RunEventsTest, EachTagTellsWhatWasTakenWithTheRunsTotalAndLeavesTheObjectAsItsRowSays) {
    LoadRun();
    Heard& heard = Listener();
    Tap();
    EXPECT_EQ(heard.lines, std::vector<std::string>{"started"});

    enum class After { Stays, Off, Gone };
    struct Row {
        const char* tag;
        const char* name;
        std::vector<std::string> heard;
        After after;
    };
    const Row rows[] = {
        {"Coin", "item", {"took coin 1"}, After::Off},
        {"StairCoin", "item", {"took coin 2"}, After::Off},
        {"Gem", "item", {"took gem 1"}, After::Off},
        {"Choco", "item", {"took candy 2"}, After::Off},
        {"Sweet", "item", {"took candy 3"}, After::Off},
        {"Paper", "item", {"took candy 4"}, After::Off},
        {"MagnetPower", "item", {"magnet on", "took magnet 1"}, After::Gone},
        {"BoostPower", "item", {"multiplier on", "took multiplier 1"}, After::Gone},
        {"Coin", "item", {"took coin 4"}, After::Off}, // two under the multiplier
        {"JatPackPower", "item", {"wings on", "took wings 0"}, After::Gone},
        {"BoomStick", "item", {"magnet off", "boom stick on", "took boom stick 1"}, After::Gone},
        {"Unicorn", "item", {"unicorn on", "took unicorn 0"}, After::Gone},
        {"Rainbow", "item", {"took rainbow 0"}, After::Gone},
        {"Alphabet", "2", {"took letter 2"}, After::Gone},
        {"Alphabet", "B", {}, After::Gone}, // misnamed: taken away, counts for nothing
        {"Side Collider", "item", {}, After::Stays},
        {"Train", "item", {}, After::Stays}, // flying over it
        {"Untagged", "item", {}, After::Stays},
    };
    ExpectError("letter object \"B\"");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + " " + row.name);
        heard.lines.clear();
        eng::Ref<GameObject> item = &Item(row.tag, row.name);
        Enter(*item);
        EXPECT_EQ(heard.lines, row.heard);
        EXPECT_EQ(static_cast<bool>(item), row.after != After::Gone) << "destroyed";
        if (item) {
            EXPECT_EQ(item->activeSelf(), row.after == After::Stays);
        }
    }
    EXPECT_EQ(Run().coinsCollected, 4);
    EXPECT_EQ(Run().gemsCollected, 4);
    EXPECT_FALSE(eng::Time::timeScale() == 0.0f);

    // Nothing flies any more: the stairs end the run.
    PlayerPowerManager::instance->isJetpackEnabled = false;
    heard.lines.clear();
    Enter(Item("Stair"));
    EXPECT_EQ(heard.lines, std::vector<std::string>{"fatal hit"});
}

TEST_F(RunEventsTest, PowersTellTheirEndsAndTheDeclinedReviveEndsTheRun) {
    eng::Prefs::SetFloat("MagnetTime", 1.0f);
    eng::Prefs::SetFloat("DoubleCoins", 2.0f);
    LoadRun();
    Heard& heard = Listener();
    Tap();
    heard.lines.clear();
    Enter(Item("MagnetPower"));
    Enter(Item("BoostPower"));
    Advance(1.1);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"magnet on", "took magnet 1", "multiplier on", "took multiplier 1", "magnet off"}));
    Advance(1.0);
    EXPECT_EQ(heard.lines.back(), "multiplier off");

    heard.lines.clear();
    GameManager::instance->GameIsOver();
    eng::Time::SetTimeScale(1.0f);
    GameManager::instance->Over();
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"fatal hit", "ended"}));
}

TEST_F(RunEventsTest, AListenerHearsOnceAndNothingOnceItsObjectIsGone) {
    GameObject& g = GameObject::Create("Heard");
    Heard& heard = g.AddComponent<Heard>();
    RunEvents::Listen(heard, heard); // again: still one listener
    RunEvents::Raise(RunEvent::Of(RunEvent::Kind::Started));
    EXPECT_EQ(heard.lines.size(), 1u);

    Heard& other = GameObject::Create("Other").AddComponent<Heard>();
    RunEvents::Forget(other);
    eng::Destroy(&g);
    // Until the end of the frame the destroyed listener is still in memory: it must hear nothing.
    RunEvents::Raise(RunEvent::Of(RunEvent::Kind::Started));
    EXPECT_EQ(heard.lines.size(), 1u);
    EXPECT_TRUE(other.lines.empty()) << "it stopped listening";
    Frames(1);
    RunEvents::Raise(RunEvent::Of(RunEvent::Kind::Started)); // and nothing reaches the freed one
}

// A long run headless on the real track, played by a bot that sees only what the dump shows.
// Nothing is made per frame or per platform: everything but the pools' members keeps a constant
// count, and no pool grows past what the laid blocks can ask of it at once. Nothing in twelve
// minutes of play may write an error line (the fixture fails the test on any at teardown).
#include <map>

#include "app/StateDump.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/BlockLibrary.h"
#include "game/track/BlockManager.h"
#include "game/track/BlockScript.h"
#include "game/track/ObjectPooling.h"
#include "game/track/ObjectPoolingBounds.h"
#include "game/track/ObjectPoolingManager.h"
#include "game/track/DestroyPowerUp.h"
#include "game/track/PlatformManager.h"
#include "tests/AllocationCounter.h"
#include "tests/game/GameFixture.h"
#include "tests/scenarios/InProcessBot.h"

namespace {
size_t Subtree(const eng::Transform& t) {
    size_t n = 1;
    for (const eng::Transform* c : t.children())
        if (c->IsAlive()) n += Subtree(*c);
    return n;
}

// Power-up copies are made when no copy of the chosen kind is free and kept afterwards, and a
// block object is kept for each template laid: both grow to a bound, so they are counted apart,
// like the pools' members.
size_t PowerUpObjects() {
    size_t powerUps = 0;
    for (const DestroyPowerUp* marker : eng::GameObject::FindObjectsOfType<DestroyPowerUp>(true))
        if (const eng::Transform* root = marker->transform().parent()) powerUps += Subtree(*root);
    return powerUps;
}
size_t PowerUpCopies() { return eng::GameObject::FindObjectsOfType<DestroyPowerUp>(true).size(); }
size_t BlockObjects() { return BlockManager::instance->blockContainer->transform().childCount(); }

// Two copies of a kind can be out at once: one passed but not yet reclaimed, one just placed.
constexpr size_t kPowerUpCopiesBound = 5 * 2;

// The most members each pool can have out at once, from the shipped blocks.
std::map<std::string, size_t> PoolBounds() {
    const BlockLibrary lib = BlockLibrary::Load(BlockLibrary::ShippedPath());
    std::vector<BlockData> blocks = lib.blocks();
    blocks.push_back(lib.firstBlock());
    const auto most = MostOutAtOnce(blocks);
    std::map<std::string, size_t> bound;
    const auto& fields = ObjectPoolingManager::Fields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (most[f] > 0) bound[fields[f].name] = most[f];
    return bound;
}

class LongRunTest : public GameTest {
protected:
    struct Count {
        uint64_t silent = 0;          // allocations in frames that played no sound
        uint64_t sounding = 0;        // allocations in frames that did
        uint64_t soundEvents = 0;
        int silentFrames = 0;
        int powersTaken = 0;          // a magnet, wings or a 2x coming on
        int flights = 0;              // of them, wings: each lays a coin trail from a routine
    };
    // Frames of play: before each the bot reads the runner and the track as a dump gives them.
    // Only the frames themselves are counted in `count`, not the bot's reading.
    void Play(double seconds, Count* count = nullptr) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames && eng::Time::timeScale() > 0.0f; ++i) {
            bot::SteerInProcess(bot_);
            const eng::RecordingAudioBackend& sounds = *eng::Audio::Recorder();
            const size_t eventsBefore = sounds.events.size();
            const PlayerPowerManager& powers = *PlayerPowerManager::instance;
            const bool magnet = powers.isMagnetEnabled, wings = powers.isJetpackEnabled, twice = powers.isScoreMultiplierEnabled;
            const uint64_t before = AllocationCount();
            Frames(1);
            if (!count) continue;
            const uint64_t made = AllocationCount() - before;
            count->powersTaken += (!magnet && powers.isMagnetEnabled) + (!wings && powers.isJetpackEnabled) +
                                  (!twice && powers.isScoreMultiplierEnabled);
            count->flights += !wings && powers.isJetpackEnabled;
            // The recorder drops its older half when full; a frame that sounds always changes the size.
            const size_t eventsAfter = sounds.events.size();
            if (eventsAfter == eventsBefore) {
                count->silent += made;
                ++count->silentFrames;
            } else {
                count->sounding += made;
                count->soundEvents += eventsAfter > eventsBefore ? eventsAfter - eventsBefore : 1;
            }
        }
    }
    static size_t Pooled() { return Subtree(ObjectPoolingManager::instance->transform()); }
    bot::TrackBot bot_;
};
} // namespace

TEST_F(LongRunTest, TwelveMinutesOnTheRealTrackMakeNothingPerFrameAndKeepThePoolsBounded) {
    // The powers last what a profile's store starts them at, as a player's would.
    for (const char* key : {"MagnetTime", "Booster", "DoubleCoins"}) eng::Prefs::SetFloat(key, 7.0f);
    LoadRun(Track::Blocks);
    Tap();
    Play(120.0);
    ASSERT_EQ(eng::Time::timeScale(), 1.0f) << "the bot hit something at z " << PlayerScript::instance->TrackZ();
    auto rest_now = [] { return eng::SceneManager::LiveObjectCount() - Pooled() - PowerUpObjects() - BlockObjects(); };
    const size_t rest = rest_now();
    const BlockLibrary lib = BlockLibrary::Load(BlockLibrary::ShippedPath());
    // One per template, and more only where the ring's first layouts chose a template twice.
    const size_t blockBound = lib.blocks().size() + 1 + static_cast<size_t>(PlatformManager::instance->minNoOfPlatform);
    const auto bounds = PoolBounds();
    for (int minute = 0; minute < 10; ++minute) {
        Play(60.0);
        SCOPED_TRACE(minute + 3);
        ASSERT_EQ(eng::Time::timeScale(), 1.0f) << "the bot hit something at z " << PlayerScript::instance->TrackZ();
        EXPECT_EQ(rest_now(), rest) << "objects outside the pools, the power-ups and the blocks";
        EXPECT_LE(BlockObjects(), blockBound);
        EXPECT_LE(PowerUpCopies(), kPowerUpCopiesBound);
        for (const auto& f : ObjectPoolingManager::Fields()) {
            const auto b = bounds.find(f.name);
            if (b == bounds.end()) continue;
            EXPECT_LE(((*ObjectPoolingManager::instance).*(f.member))->objectArrayList.size(), b->second) << f.name;
        }
        // The platform ring always reaches past the runner.
        EXPECT_GT(PlatformManager::instance->spawnPoint.z, PlayerScript::instance->transform().position().z + 300.0f);
    }
    // On foot the whole way, or faster for a while in a flight: never slower.
    EXPECT_GE(PlayerScript::instance->TrackZ(), 50.0 * 720.0 - 60.0);
    EXPECT_GT(bot_.actions(), 100) << "the track asked for nothing";
}

// Once the pools and the power-up copies are built (at the scene's load), a run on the real track
// builds nothing: not a model, a mesh, a log line's room, a list's or a sound event's names (they
// point into the audio name table), nor, when a power-up is taken, a copy of it or the frame of a
// flight's coin-trail routine (routine frames are reused). A minute holds a few power-ups.
TEST_F(LongRunTest, AWarmMinuteWithPowerUpsTakenAllocatesNothing) {
    if (!AllocationsCounted()) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    for (const char* key : {"MagnetTime", "Booster", "DoubleCoins"}) eng::Prefs::SetFloat(key, 7.0f);
    LoadRun(Track::Blocks);
    Tap();
    Play(240.0);
    ASSERT_EQ(eng::Time::timeScale(), 1.0f) << "the bot hit something at z " << PlayerScript::instance->TrackZ();
    Count count;
    Play(60.0, &count);
    ASSERT_EQ(eng::Time::timeScale(), 1.0f) << "the bot hit something at z " << PlayerScript::instance->TrackZ();
    EXPECT_EQ(count.silent, 0u) << "allocations in the " << count.silentFrames << " frames without a sound";
    EXPECT_GT(count.silentFrames, 60 * 60 * 9 / 10);
    EXPECT_EQ(count.sounding, 0u) << "allocations in frames with " << count.soundEvents << " sound events";
    EXPECT_GE(count.powersTaken, 2) << "the minute measured took too few power-ups to say anything";
    EXPECT_GE(count.flights, 1) << "no flight, so no coin trail, in the minute measured";
}

// Fixture for game tests: a fresh engine and game statics, a memory profile, and the real
// "Game Play" scene loaded through the same entry points the headless runner uses.
#pragma once
#include "content/scenes/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/Prefab.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/PlayerCollisionDetector.h"
#include "game/core/PlayerScript.h"
#include "game/core/RunState.h"
#include "game/core/GameStatics.h"
#include "game/core/MyGame.h"
#include "game/track/BlockManager.h"
#include "game/track/AlphabetPlacer.h"
#include "game/track/BlockScript.h"
#include "game/track/PlatformManager.h"
#include "tests/EngineFixture.h"

/// A block with nothing in it: laid on every platform, it leaves the ring free of hazards.
inline const eng::Prefab& EmptyBlock() {
    static const eng::Prefab block{"Empty", true, [](eng::GameObject& root) {
                                       auto& script = root.AddComponent<BlockScript>();
                                       script.leftLaneItem = script.centerLaneItem = script.rightLaneItem =
                                           {ItemType::None, ItemType::None};
                                   }};
    return block;
}

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetGameStatics();
        eng::Audio::UseBackend(nullptr); // a fresh recording backend
        RegisterScenes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetGameStatics();
    }
    enum class Track {
        Empty,  ///< every platform gets the empty block, no power-up and no letter: a run nothing ends or changes
        Blocks, ///< the shipped blocks, as a player meets them
    };
    /// Loads "Game Play" and runs its first frame (the ring is built in it).
    static void LoadRun(Track track = Track::Empty) {
        eng::SceneManager::LoadSceneNow("Game Play");
        if (track == Track::Empty) {
            BlockManager::instance->testBlocks = {&EmptyBlock()};
            PlatformManager::instance->onPowerUpAttempt = nullptr;
            AlphabetPlacer::instance->SetEnabled(false);
        }
        Frames(1);
    }
    /// A tap at the canvas centre: the first touch starts the run.
    static void Tap() {
        eng::Input::QueuePointerDown({360, 640});
        eng::Input::QueuePointerUp({360, 640});
        Frames(2);
    }
    static void Swipe(eng::Vec2 from, eng::Vec2 to) {
        eng::Input::QueuePointerDown(from);
        Frames(1);
        eng::Input::QueuePointerUp(to);
        Frames(1);
    }
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& e : eng::Audio::Recorder()->events)
            n += (e.kind == eng::AudioEventKind::Play || e.kind == eng::AudioEventKind::PlayOneShot) && e.clip == clip;
        return n;
    }
    static bool Playing() { return MyGame::gameState == MyGame::GameState::Playing; }
    /// The run's counters.
    static RunState& Run() { return *RunState::instance; }
    /// A trigger tagged `tag`, far off the track, for the runner's collision dispatch to be handed.
    static eng::GameObject& TaggedItem(const std::string& tag, const std::string& name = "item") {
        eng::GameObject& g = eng::GameObject::Create(name);
        g.tag = tag;
        g.transform().SetLocalPosition({0, 0, -500});
        g.AddComponent<eng::BoxCollider>().isTrigger = true;
        return g;
    }
    /// The runner's collision dispatch meets `item` as if she had run into it.
    static void RunInto(eng::GameObject& item) {
        PlayerScript::instance->gameObject().GetComponent<PlayerCollisionDetector>()->OnTriggerEnter(
            *item.GetComponent<eng::Collider>());
    }
    /// The runner takes an item tagged `tag` `times` times, through her own collision dispatch: one
    /// item, switched on again for every take (a pick-up that is destroyed when taken is taken once).
    static void Take(const std::string& tag, int times = 1) {
        eng::Ref<eng::GameObject> item = &TaggedItem(tag, "taken " + tag);
        for (int i = 0; i < times && item; ++i) {
            item->SetActive(true);
            RunInto(*item);
        }
    }
};

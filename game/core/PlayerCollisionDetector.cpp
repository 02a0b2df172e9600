#include "game/core/PlayerCollisionDetector.h"

#include <charconv>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/core/RunSounds.h"
#include "game/track/PowerUpGenerator.h"
#include "game/ui/GamePlayGUI.h"
#include "game/profile/_DailyChallengeManager.h"
#include "game/profile/_ObjectiveManager.h"

using eng::GameObject;
using eng::Ref;

namespace {
// A taken stair coin stays away this long, in game time, then comes back where it was.
constexpr float kStairCoinAway = 2.0f;
// The rainbow stands this far beyond the pick-up that raised it, and grows to full size this fast.
constexpr float kRainbowAhead = 20.0f;
constexpr float kRainbowGrowTime = 0.25f;

bool Flying() {
    const PlayerPowerManager* power = PlayerPowerManager::instance.Get();
    return power && power->isJetpackEnabled;
}

// A HUD power bar full again and its box shown.
void FillBar(Ref<eng::Image> GamePlayGUI::*fill, Ref<GameObject> GamePlayGUI::*box) {
    GamePlayGUI* gui = GamePlayGUI::instance.Get();
    if (!gui) return;
    if (eng::Image* image = (gui->*fill).Get()) image->fillAmount = 1.0f;
    if (GameObject* g = (gui->*box).Get()) g->SetActive(true);
}

void CountCoin() {
    if (GamePlayGUI* gui = GamePlayGUI::instance.Get()) gui->OnCoinCollected();
}

void CountGem() {
    if (GamePlayGUI* gui = GamePlayGUI::instance.Get()) gui->OnGemCollected();
}
} // namespace

PlayerCollisionDetector::PlayerCollisionDetector() {
    Expose(kDestroyStairs, &PlayerCollisionDetector::DestroyStairs);
    Expose(kSetJugPowerUpFalse, &PlayerCollisionDetector::SetJugPowerUpFalse);
}

void PlayerCollisionDetector::Start() {
    hashScale = eng::TweenParams::ScaleTo(eng::Vec3(1.0f), kRainbowGrowTime);
    hashScale.name = "scale";
    hashScale.delay = 0.0f;
    hashScale.loop = eng::TweenLoop::None;
    hashScale.ease = eng::Ease::Linear;
}

void PlayerCollisionDetector::Fatal() {
    // The hit itself is silent: the save-me panel comes up over a frozen run, and the run's end
    // has its own sound once the player declines.
    if (GameManager* gm = GameManager::instance.Get()) gm->GameIsOver();
    PlayerScript& runner = *PlayerScript::instance;
    if (GameObject* fbx = runner.playerFBX.Get())
        if (auto* anim = fbx->GetComponent<eng::Animation>()) anim->Play("die_new");
}

void PlayerCollisionDetector::OnTriggerEnter(eng::Collider& other) {
    PlayerScript* runnerRef = PlayerScript::instance.Get();
    if (!runnerRef) return;
    PlayerScript& runner = *runnerRef;
    GameObject& o = other.gameObject();
    const std::string& tag = o.tag;
    // The unicorn tramples mushrooms: they are not even noticed.
    if (tag == "Mushroom")
        if (const GameObject* u = runner.unicorn.Get(); u && u->activeInHierarchy()) return;
    runner.collidedObject = &o;

    if (tag == "Train" || tag == "SmallBarigade") {
        if (!Flying()) Fatal();
    } else if (tag == "LargeBarigade") {
        if (!Flying() && !runner.isRolling) Fatal();
    } else if (tag == "Stair") {
        Fatal();
    } else if (tag == "Mushroom") {
        const eng::CharacterController* cc = runner.controller.Get();
        if (cc && cc->isGrounded) {
            if (!Flying()) Fatal();
        } else {
            runner.MushroomJump();
        }
    } else if (tag == "Side Collider") {
        runner.currentLane = runner.previousLane;
        RunSounds::Play(RunSound::Bump);
    } else if (tag == "Coin") {
        CountCoin();
        RunSounds::Play(RunSound::Coin);
        o.SetActive(false);
    } else if (tag == "StairCoin") {
        CountCoin();
        RunSounds::Play(RunSound::Coin);
        eng::Log::Info("stair coin");
        o.SetActive(false);
        StartCoroutine(SetCoinActive(&o));
    } else if (tag == "Gem") {
        CountGem();
        RunSounds::Play(RunSound::Coin);
        o.SetActive(false);
    } else if (tag == "Choco" || tag == "Sweet" || tag == "Paper") {
        CountGem();
        RunSounds::Play(RunSound::Candy);
        o.SetActive(false);
    } else if (tag == "MagnetPower") {
        FillBar(&GamePlayGUI::FillBarMagnet, &GamePlayGUI::powerUpMagnet);
        RunSounds::Play(RunSound::PowerUpPick);
        if (PlayerPowerManager* pm = PlayerPowerManager::instance.Get()) pm->EnableMagnet();
        ++_Magnets;
        ObjectiveCheck();
        PowerUpGenerator::HandBack(o);
        runner.inPowerup = true;
    } else if (tag == "BoostPower") {
        RunSounds::Play(RunSound::PowerUpPick);
        FillBar(&GamePlayGUI::FillBar2X, &GamePlayGUI::powerUp2X);
        if (PlayerPowerManager* pm = PlayerPowerManager::instance.Get()) pm->Enable_Multiplier();
        ++_BoostPower;
        ObjectiveCheck();
        PowerUpGenerator::HandBack(o);
    } else if (tag == "JatPackPower") {
        FillBar(&GamePlayGUI::FillBarButterfly, &GamePlayGUI::powerUpButterfly);
        RunSounds::Play(RunSound::PowerUpPick);
        if (PlayerPowerManager* pm = PlayerPowerManager::instance.Get()) pm->EnableJetPack();
        PowerUpGenerator::HandBack(o);
    } else if (tag == "BoomStick") {
        PlayerPowerManager* pm = PlayerPowerManager::instance.Get();
        if (pm) {
            pm->DisableUnicron();
            pm->DisableMagnet();
        }
        FillBar(&GamePlayGUI::FillBarButterfly, &GamePlayGUI::powerUpButterfly);
        RunSounds::Play(RunSound::PowerUpPick);
        PowerUpGenerator::HandBack(o);
        if (pm) pm->EnableBoomStick();
        ++BoomStick;
        ObjectiveCheck();
        runner.inPowerup = true;
    } else if (tag == "Unicorn") {
        PlayerPowerManager* pm = PlayerPowerManager::instance.Get();
        if (pm) pm->DisableMagnet();
        FillBar(&GamePlayGUI::FillBarButterfly, &GamePlayGUI::powerUpButterfly);
        runner.inCart = true;
        RunSounds::Play(RunSound::PowerUpPick);
        if (pm) pm->EnableUnicorn();
        PowerUpGenerator::HandBack(o);
        DestroyStairs();
        runner.inPowerup = true;
    } else if (tag == "Rainbow") {
        RunSounds::Play(RunSound::PowerUpPick);
        const eng::Vec3 at = o.transform().localPosition();
        eng::Destroy(&o);
        if (GameObject* bow = runner.rainBow.Get()) {
            bow->transform().SetLocalPosition({at.x, 0.0f, at.z + kRainbowAhead});
            bow->transform().SetLocalScale(eng::Vec3(0.0f));
            bow->SetActive(true);
            eng::Tweens::Start(*bow, hashScale);
        }
    } else if (tag == "Alphabet") {
        RunSounds::Play(RunSound::PowerUpPick);
        int32_t index = 0;
        if (!LetterIndex(o.name, index))
            eng::Log::Errorf("letter object \"{}\" is not named after its place in the word; it counts for nothing", o.name);
        else if (PlayerPowerManager* pm = PlayerPowerManager::instance.Get())
            pm->OnAlphabetPick(index);
        _DailyChallengeManager::HandBackLetter(o);
    }
}

bool PlayerCollisionDetector::LetterIndex(std::string_view name, int32_t& index) {
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data(), end, index);
    return !name.empty() && ec == std::errc() && ptr == end && index >= 0;
}

void PlayerCollisionDetector::ObjectiveCheck() {
    _ObjectiveManager* objectives = _ObjectiveManager::Instance.Get();
    if (!objectives) return;
    if (objectives->GetCurrentObjective("Magnets")) objectives->IsObjectiveComplete(_Magnets, "Magnets");
    else if (objectives->GetCurrentObjective("BoomStick")) objectives->IsObjectiveComplete(BoomStick, "BoomStick");
    else if (objectives->GetCurrentObjective("Score Boosters ")) objectives->IsObjectiveComplete(_BoostPower, "Score Boosters ");
}

void PlayerCollisionDetector::DestroyStairs() {
    // Every stairway carries the "Stair" tag on its root, which is what a stairs item is.
    for (GameObject* stairs : GameObject::FindGameObjectsWithTag("Stair")) eng::Destroy(stairs);
}

eng::Routine PlayerCollisionDetector::SetCoinActive(Ref<GameObject> object) {
    co_await eng::WaitForSeconds{kStairCoinAway};
    if (GameObject* g = object.Get()) g->SetActive(true);
}

void PlayerCollisionDetector::SetJugPowerUpFalse() {
    if (PlayerScript* runner = PlayerScript::instance.Get()) runner->jugPicked = false;
}

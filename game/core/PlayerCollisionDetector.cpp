#include "game/core/PlayerCollisionDetector.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/core/RunState.h"
#include "game/track/LetterSupply.h"
#include "game/track/PowerUpGenerator.h"

using eng::GameObject;
using eng::Ref;
using PCD = PlayerCollisionDetector;

namespace {
// A taken stair coin stays away this long, in game time, then comes back where it was.
constexpr float kStairCoinAway = 2.0f;
// The rainbow stands this far beyond the pick-up that raised it, and grows to full size this fast.
constexpr float kRainbowAhead = 20.0f;
constexpr float kRainbowGrowTime = 0.25f;

using K = PickUpKind;
using R = PCD::Removal;
using T = PCD::Tally;
using S = RunSound;

PlayerPowerManager* Powers() { return PlayerPowerManager::instance.Get(); }

bool InFlight() {
    const PlayerPowerManager* power = Powers();
    return power && power->isJetpackEnabled;
}
} // namespace

std::span<const PCD::Touch> PCD::Touches() {
    // clang-format off
    static constexpr std::array<Touch, 19> kTouches = {{
        // tag              hazard  survived by               pick-up         counts        sound            becomes of it      handler
        {"Train",           true,   PCD::Flying,              {},             T::Nothing,   {},              R::Stays,          nullptr},
        {"SmallBarigade",   true,   PCD::Flying,              {},             T::Nothing,   {},              R::Stays,          nullptr},
        {"LargeBarigade",   true,   PCD::Flying | PCD::Rolling, {},           T::Nothing,   {},              R::Stays,          nullptr},
        {"Stair",           true,   PCD::NoPose,              {},             T::Nothing,   {},              R::Stays,          nullptr},
        {"Mushroom",        true,   PCD::Flying,              {},             T::Nothing,   {},              R::Stays,          &PCD::Mushroom},
        {"Side Collider",   false,  PCD::NoPose,              {},             T::Nothing,   S::Bump,         R::Stays,          &PCD::Flank},
        {"Coin",            false,  PCD::NoPose,              K::Coin,        T::Coin,      S::Coin,         R::BackToPool,     nullptr},
        {"StairCoin",       false,  PCD::NoPose,              K::Coin,        T::Coin,      S::Coin,         R::BackLater,      nullptr},
        {"Gem",             false,  PCD::NoPose,              K::Gem,         T::Gem,       S::Coin,         R::BackToPool,     nullptr},
        {"Choco",           false,  PCD::NoPose,              K::Candy,       T::Gem,       S::Candy,        R::BackToPool,     nullptr},
        {"Sweet",           false,  PCD::NoPose,              K::Candy,       T::Gem,       S::Candy,        R::BackToPool,     nullptr},
        {"Paper",           false,  PCD::NoPose,              K::Candy,       T::Gem,       S::Candy,        R::BackToPool,     nullptr},
        {"MagnetPower",     false,  PCD::NoPose,              K::Magnet,      T::Magnet,    S::PowerUpPick,  R::BackToPlacer,   &PCD::Magnet},
        {"BoostPower",      false,  PCD::NoPose,              K::Multiplier,  T::Booster,   S::PowerUpPick,  R::BackToPlacer,   &PCD::Multiplier},
        {"JatPackPower",    false,  PCD::NoPose,              K::Wings,       T::Nothing,   S::PowerUpPick,  R::BackToPlacer,   &PCD::Wings},
        {"BoomStick",       false,  PCD::NoPose,              K::BoomStick,   T::BoomStick, S::PowerUpPick,  R::BackToPlacer,   &PCD::Broom},
        {"Unicorn",         false,  PCD::NoPose,              K::Unicorn,     T::Nothing,   S::PowerUpPick,  R::BackToPlacer,   &PCD::Unicorn},
        {"Rainbow",         false,  PCD::NoPose,              K::Rainbow,     T::Nothing,   S::PowerUpPick,  R::Destroyed,      &PCD::Rainbow},
        {"Alphabet",        false,  PCD::NoPose,              K::Letter,      T::Nothing,   S::PowerUpPick,  R::BackToWord,     &PCD::Letter},
    }};
    // clang-format on
    return kTouches;
}

const PCD::Touch* PCD::TouchFor(std::string_view tag) {
    for (const Touch& t : Touches())
        if (t.tag == tag) return &t;
    return nullptr;
}

PCD::PlayerCollisionDetector() {
    Expose(kDestroyStairs, &PCD::DestroyStairs);
    Expose(kSetJugPowerUpFalse, &PCD::SetJugPowerUpFalse);
}

void PCD::Start() {
    hashScale = eng::TweenParams::ScaleTo(eng::Vec3(1.0f), kRainbowGrowTime);
    hashScale.name = "scale";
    hashScale.delay = 0.0f;
    hashScale.loop = eng::TweenLoop::None;
    hashScale.ease = eng::Ease::Linear;
}

void PCD::Fatal() {
    // The hit itself is silent: the save-me panel comes up over a frozen run, and the run's end
    // has its own sound once the player declines.
    if (GameManager* gm = GameManager::instance.Get()) gm->GameIsOver();
    PlayerScript& runner = *PlayerScript::instance;
    if (GameObject* fbx = runner.playerFBX.Get())
        if (auto* anim = fbx->GetComponent<eng::Animation>()) anim->Play("die_new");
}

void PCD::OnTriggerEnter(eng::Collider& other) {
    PlayerScript* runnerRef = PlayerScript::instance.Get();
    if (!runnerRef) return;
    PlayerScript& runner = *runnerRef;
    GameObject& o = other.gameObject();
    // The unicorn tramples mushrooms: they are not even noticed.
    if (o.tag == "Mushroom")
        if (const GameObject* u = runner.unicorn.Get(); u && u->activeInHierarchy()) return;
    runner.collidedObject = &o;
    const Touch* touch = TouchFor(o.tag);
    if (!touch) return;

    int32_t count = 0;
    if (touch->hazard) {
        const bool byPose = !touch->handle || (this->*touch->handle)(o, count);
        const bool survives = (InFlight() && (touch->survivedBy & Flying)) || (runner.isRolling && (touch->survivedBy & Rolling));
        if (byPose && !survives) Fatal();
        return;
    }
    const bool counts = !touch->handle || (this->*touch->handle)(o, count);
    if (counts && touch->tally != Tally::Nothing) count = Count(touch->tally);
    if (counts && touch->pickUp) RunEvents::Raise(RunEvent::Picked(*touch->pickUp, count));
    if (touch->sound) RunSounds::Play(*touch->sound);
    Remove(o, touch->removal);
}

int32_t PCD::Count(Tally tally) {
    RunState* run = RunState::instance.Get();
    switch (tally) {
    case Tally::Nothing: return 0;
    case Tally::Coin: {
        if (!run) return 0;
        const PlayerPowerManager* power = Powers();
        run->coinsCollected += power && power->isScoreMultiplierEnabled ? 2 : 1;
        return run->coinsCollected;
    }
    case Tally::Gem: return run ? ++run->gemsCollected : 0;
    case Tally::Magnet: return ++_Magnets;
    case Tally::Booster: return ++_BoostPower;
    case Tally::BoomStick: return ++BoomStick;
    }
    return 0;
}

void PCD::Remove(GameObject& o, Removal removal) {
    switch (removal) {
    case Removal::Stays: return;
    case Removal::BackToPool: o.SetActive(false); return;
    case Removal::BackLater:
        eng::Log::Info("stair coin");
        o.SetActive(false);
        StartCoroutine(SetCoinActive(&o));
        return;
    case Removal::BackToPlacer: PowerUpGenerator::HandBack(o); return;
    case Removal::BackToWord: LetterSupply::HandBack(o); return;
    case Removal::Destroyed: eng::Destroy(&o); return;
    }
}

// --- The rows' handlers ---

bool PCD::Mushroom(GameObject&, int32_t&) {
    PlayerScript& runner = *PlayerScript::instance;
    const eng::CharacterController* cc = runner.controller.Get();
    if (cc && cc->isGrounded) return true; // run into: an obstacle like any other
    runner.MushroomJump();                 // landed on from above: a bounce
    return false;
}

bool PCD::Flank(GameObject&, int32_t&) {
    PlayerScript& runner = *PlayerScript::instance;
    runner.currentLane = runner.previousLane;
    return true;
}

bool PCD::Magnet(GameObject&, int32_t&) {
    if (PlayerPowerManager* pm = Powers()) pm->EnableMagnet();
    PlayerScript::instance->inPowerup = true;
    return true;
}

bool PCD::Multiplier(GameObject&, int32_t&) {
    if (PlayerPowerManager* pm = Powers()) pm->Enable_Multiplier();
    return true;
}

bool PCD::Wings(GameObject&, int32_t&) {
    if (PlayerPowerManager* pm = Powers()) pm->EnableJetPack();
    return true;
}

bool PCD::Broom(GameObject&, int32_t&) {
    // The boom stick takes over from a ride and from the magnet at once.
    if (PlayerPowerManager* pm = Powers()) {
        pm->DisableUnicron();
        pm->DisableMagnet();
        pm->EnableBoomStick();
    }
    PlayerScript::instance->inPowerup = true;
    return true;
}

bool PCD::Unicorn(GameObject&, int32_t&) {
    PlayerScript& runner = *PlayerScript::instance;
    PlayerPowerManager* pm = Powers();
    if (pm) pm->DisableMagnet();
    runner.inCart = true;
    if (pm) pm->EnableUnicorn();
    DestroyStairs();
    runner.inPowerup = true;
    return true;
}

bool PCD::Rainbow(GameObject& o, int32_t&) {
    const eng::Vec3 at = o.transform().localPosition();
    if (GameObject* bow = PlayerScript::instance->rainBow.Get()) {
        bow->transform().SetLocalPosition({at.x, 0.0f, at.z + kRainbowAhead});
        bow->transform().SetLocalScale(eng::Vec3(0.0f));
        bow->SetActive(true);
        eng::Tweens::Start(*bow, hashScale);
    }
    return true;
}

bool PCD::Letter(GameObject& o, int32_t& count) {
    if (LetterIndex(o.name, count)) return true;
    eng::Log::Errorf("letter object \"{}\" is not named after its place in the word; it counts for nothing", o.name);
    return false;
}

bool PCD::LetterIndex(std::string_view name, int32_t& index) {
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data(), end, index);
    return !name.empty() && ec == std::errc() && ptr == end && index >= 0;
}

void PCD::DestroyStairs() {
    // Every stairway carries the "Stair" tag on its root, which is what a stairs item is.
    for (GameObject* stairs : GameObject::FindGameObjectsWithTag("Stair")) eng::Destroy(stairs);
}

eng::Routine PCD::SetCoinActive(Ref<GameObject> object) {
    co_await eng::WaitForSeconds{kStairCoinAway};
    if (GameObject* g = object.Get()) g->SetActive(true);
}

void PCD::SetJugPowerUpFalse() {
    if (PlayerScript* runner = PlayerScript::instance.Get()) runner->jugPicked = false;
}

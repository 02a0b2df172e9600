#include "game/track/AlphabetPlacer.h"

#include "engine/physics/Physics.h"

#include <array>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/MyGame.h"
#include "game/core/PlayerScript.h"
#include "game/track/BehindCamera.h"
#include "game/track/HammerMovement.h"
#include "game/track/LetterSupply.h"
#include "game/track/SimpleTranslation.h"
#include "game/track/TranslationScript.h"

namespace {
// The ground the track lies on: what every letter stands on, never in its way.
constexpr int kPlatformLayer = 11;
// Half the letter's width, with room to spare at its sides; the runner's capsule is 1.5 wide each way.
constexpr float kHalfWidth = 2.5f;
// Everything up to the flight ceiling and beyond: an arch, a dropping nut or a stair above the
// letter is as much in the way as a stone beside it.
constexpr float kTop = 60.0f;
// A mover's box, widened to every lane: from beyond the left lane to beyond the right one.
constexpr float kTrackHalfWidth = 14.0f;

bool Harmless(std::string_view tag) {
    return tag == "Coin" || tag == "Gem" || tag == "Choco" || tag == "Sweet" || tag == "Paper";
}

bool MovesSideways(const eng::GameObject& g) {
    for (const eng::Transform* t = &g.transform(); t; t = t->parent()) {
        const eng::GameObject& o = t->gameObject();
        if (o.GetComponent<TranslationScript>() || o.GetComponent<HammerMovement>() || o.GetComponent<SimpleTranslation>())
            return true;
    }
    return false;
}

bool IsUnder(const eng::Transform& t, const eng::Transform* root) {
    for (const eng::Transform* p = &t; p; p = p->parent())
        if (p == root) return true;
    return false;
}
} // namespace

void AlphabetPlacer::Awake() { instance = this; }

eng::Bounds AlphabetPlacer::KeepClear(float x, float z) const {
    return {{x - kHalfWidth, -1.0f, z - clearance}, {x + kHalfWidth, kTop, z + clearance}};
}

bool AlphabetPlacer::IsClear(const eng::Bounds& box) {
    const PlayerScript* runner = PlayerScript::instance.Get();
    // One reference captured, so the visitor fits in the function wrapper without a heap block.
    struct Query {
        const eng::Bounds& box;
        const eng::Transform* own;
        bool clear;
    } q{box, runner ? &runner->transform() : nullptr, true};
    // Only the volumes the physics step sees: the pools' waiting members are never looked at.
    eng::Physics::ForEachEnabledCollider([&q](eng::Collider& c) {
        const eng::GameObject& g = c.gameObject();
        if (g.layer == kPlatformLayer || Harmless(g.tag)) return true;
        eng::Bounds other = c.bounds();
        // Sideways movers sweep the whole width, so only the track's length decides for them.
        if (other.max.z < q.box.min.z || other.min.z > q.box.max.z) return true;
        if (q.own && IsUnder(g.transform(), q.own)) return true; // the runner's own volumes travel with her
        if (MovesSideways(g)) {
            other.min.x = -kTrackHalfWidth;
            other.max.x = kTrackHalfWidth;
        }
        if (q.box.Intersects(other)) q.clear = false;
        return q.clear;
    });
    return q.clear;
}

bool AlphabetPlacer::Place(eng::GameObject& letter, float z) {
    const GameManager* gm = GameManager::instance.Get();
    if (!gm || gm->lanePositions.size() < 3) return false;
    // Centre first: the runner starts there and comes back to it most.
    for (const int lane : std::array<int, 3>{1, 0, 2}) {
        const float x = gm->lanePositions[static_cast<size_t>(lane)];
        if (!IsClear(KeepClear(x, z))) continue;
        letter.transform().SetPosition({x, 0.0f, z});
        letter.SetActive(true);
        std::erase_if(letters_, [&letter](const eng::Ref<eng::GameObject>& r) { return r.Get() == &letter; });
        letters_.emplace_back(&letter);
        ++placed;
        return true;
    }
    return false;
}

void AlphabetPlacer::DropPassed() {
    for (size_t i = 0; i < letters_.size();) {
        eng::GameObject* g = letters_[i].Get();
        // A picked letter has been handed back already (switched off): it is no longer ours.
        if (g && g->activeSelf() && !track::IsBehindMainCamera(g->transform())) {
            ++i;
            continue;
        }
        if (g && g->activeSelf()) LetterSupply::HandBack(*g);
        letters_[i] = letters_.back();
        letters_.pop_back();
    }
}

void AlphabetPlacer::Update() {
    if (!letters_.empty()) DropPassed();
    if (MyGame::gameState != MyGame::GameState::Playing) return;
    const PlayerScript* runner = PlayerScript::instance.Get();
    if (!runner) return;
    if (nextZ_ < 0.0) nextZ_ = firstAt;
    const double trackZ = runner->TrackZ();
    if (trackZ + ahead < nextZ_) return;

    eng::GameObject* letter = waiting_.Get();
    if (!letter) {
        LetterSupply* word = LetterSupply::Current();
        letter = word ? word->NextLetter() : nullptr;
        if (!letter) { // nothing to offer at this place (a picked letter's turn, or the word is whole)
            nextZ_ += spacing;
            return;
        }
        letter->SetActive(false);
        waiting_ = letter;
        tries_ = 0;
    }
    // A place that has fallen behind the runner's view is skipped, not filled in late.
    if (nextZ_ < trackZ + ahead * 0.5) nextZ_ = trackZ + ahead;
    const float worldZ = static_cast<float>(nextZ_ - runner->zCarriedBack);
    if (Place(*letter, worldZ)) {
        waiting_ = {};
        nextZ_ += spacing;
        return;
    }
    nextZ_ += retryStep;
    if (++tries_ >= maxTries) {
        LetterSupply::HandBack(*letter);
        waiting_ = {};
        nextZ_ += spacing;
    }
}

#include "game/profile/MissionProgress.h"

#include "engine/object/GameObject.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/core/RunState.h"
#include "game/profile/Missions.h"

namespace {
// Reports `count` under its words when it differs from what was last reported.
void Count(int32_t& seen, int32_t count, const char* value, const char* powerUp) {
    if (count == seen) return;
    seen = count;
    if (Missions* m = Missions::Instance.Get()) m->ReportCount(value, powerUp, count);
}
} // namespace

void MissionProgress::Awake() { RunEvents::Listen(*this, *this); }

void MissionProgress::OnRunEvent(const RunEvent& event) {
    if (event.kind != RunEvent::Kind::PickedUp) return;
    if (event.pickUp == PickUpKind::Magnet) magnetsTaken_ = event.count;
    else if (event.pickUp == PickUpKind::Multiplier) boostersTaken_ = event.count;
}

void MissionProgress::Update() {
    const PlayerScript* runner = PlayerScript::instance.Get();
    const RunState* run = RunState::instance.Get();
    if (!runner || !run) return;

    int32_t j = jumps, s = slides, f = flights;
    if (wasGrounded_ && !runner->isGrounded && runner->moveDirection.y > 0.0f) ++j;
    if (!wasRolling_ && runner->isRolling) ++s;
    const PlayerPowerManager* power = PlayerPowerManager::instance.Get();
    const bool flying = power && power->isJetpackEnabled;
    if (!wasFlying_ && flying) ++f;
    wasGrounded_ = runner->isGrounded;
    wasRolling_ = runner->isRolling;
    wasFlying_ = flying;

    Count(coins, run->coinsCollected, "Coins", "Collect");
    Count(jumps, j, "Times", "Jump");
    Count(slides, s, "Times", "Slide");
    Count(flights, f, "JetPack", "Pick Up");
    Count(magnets, magnetsTaken_, "Coin Magnets", "Pick Up");
    Count(boosters, boostersTaken_, "2x", "Pick Up");
    // The final score exists once the game-over screen has computed it; the HUD's score is back to
    // the distance by the next frame.
    if (!scoreReported && run->finalScore) {
        scoreReported = true;
        if (Missions* m = Missions::Instance.Get()) m->ReportCount("Points", "Score", *run->finalScore);
    }
}

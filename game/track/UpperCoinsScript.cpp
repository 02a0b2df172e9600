#include "game/track/UpperCoinsScript.h"

#include <cmath>

#include "engine/base/Random.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/ObjectPoolingManager.h"

namespace {
// Each coin waits this long for the next, in game time: never two coins in one frame.
constexpr float kCoinInterval = 0.01f;

// The flight time the store has sold. The store writes it under "Booster", which the run director
// loads into its flight duration, so that is where the trail reads it.
float BoughtFlightSeconds() { return GameManager::instance->JetPackPowerDuration; }
} // namespace

int UpperCoinsScript::TrailLength(float seconds) {
    const double d = seconds;
    return static_cast<int>(std::trunc(std::trunc(d) * 2.9 + d));
}

float UpperCoinsScript::getCoinXPos(float x) {
    const GameManager& gm = *GameManager::instance;
    const int r = eng::Random::Range(0, 2);
    if (x != 0.0f && r == 0) return gm.LaneX(1);
    return eng::Random::Range(0, 2) == 1 ? gm.LaneX(2) : gm.LaneX(0);
}

eng::Routine UpperCoinsScript::CreateJetpackCoins() {
    GameManager::instance->numberOfUpperCoins = TrailLength(BoughtFlightSeconds());
    const PlayerScript& start = *PlayerScript::instance;
    int count = 0;
    float x = GameManager::instance->LaneX(start.currentLane);
    // Kept along the whole track, as the runner's distance is, so a shift of the world's origin in
    // the middle of the trail does not leave its far end where the world used to be.
    double z = start.TrackZ() + kTrailLead;
    for (;;) {
        // Re-read at every step: scenes end, and a later flight's trail resets the count.
        GameManager* gm = GameManager::instance.Get();
        PlayerScript* runner = PlayerScript::instance.Get();
        ObjectPoolingManager* pools = ObjectPoolingManager::instance.Get();
        if (!gm || !runner || !pools || !pools->coinPool) co_return;
        if (count >= gm->numberOfUpperCoins) co_return;
        ++count;
        if (count % 10 == 0) x = getCoinXPos(x);
        z += gm->gapBetweenCoins;
        const eng::Ref<eng::GameObject> coin = pools->coinPool->GetObject();
        coin->transform().SetPosition({x, gm->jetPackHeight, static_cast<float>(z - runner->zCarriedBack)});
        coin->SetActive(true);
        co_await eng::WaitForSeconds{kCoinInterval};
    }
}

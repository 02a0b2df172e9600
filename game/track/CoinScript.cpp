/*
 * Turns the coin each frame, then moves it toward the runner if the magnet is on and the coin is
 * either near enough or latched. OnTriggerEnter sets the latch that Update reads.
 */
#include "game/track/CoinScript.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"

void CoinScript::Start() {
    moveCoinTowardsPlayer = false;
    inverse = eng::Random::Range(0, 10) < 5;
}

void CoinScript::Update() {
    const float dt = eng::Time::deltaTime();
    // A fresh rate every frame: the flicker keeps a row of coins from turning in lockstep.
    const float degrees = static_cast<float>(eng::Random::Range(100, 300)) * dt;
    eng::Transform& t = transform();
    // Multiplying on the right turns the coin about its own y axis, whatever its tilt. At a drawn
    // 200 degrees per second, a 0.02 s frame turns it by 4 degrees.
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(degrees * eng::kDeg2Rad, eng::Vec3(0.0f, inverse ? -1.0f : 1.0f, 0.0f)));

    const PlayerPowerManager* power = PlayerPowerManager::instance.Get();
    // This test comes before the latch, so a latched coin stops when the magnet ends, yet keeps
    // its latch and is pulled again if the magnet returns.
    if (!power || !power->isMagnetEnabled) return;
    const PlayerScript* runner = PlayerScript::instance.Get();
    if (!runner) return;
    if (!moveCoinTowardsPlayer) {
        // The distance is measured to the body when there is one, while the pull below heads for
        // the runner's own transform.
        const eng::GameObject* body = runner->playerBody1.Get();
        const eng::Vec3 centre = body ? body->transform().position() : runner->transform().position();
        if (glm::distance(t.position(), centre) > kPullRadius) return;
    }
    t.SetPosition(eng::MoveTowards(t.position(), runner->transform().position(), speed * dt));
}

void CoinScript::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("CoinCollector")) return;
    const PlayerPowerManager* power = PlayerPowerManager::instance.Get();
    if (!power || !power->isMagnetEnabled) return;
    eng::Log::Info("coin collider");
    moveCoinTowardsPlayer = true;
}

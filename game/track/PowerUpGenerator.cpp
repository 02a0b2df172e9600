#include "game/track/PowerUpGenerator.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"

namespace {
// Three attempts in ten place nothing, so power-ups stay a treat rather than a fixture.
constexpr int kEmptyAttemptsInTen = 3;
} // namespace

PowerUpGenerator::PowerUpGenerator() { Expose("GeneratePowerUp", &PowerUpGenerator::GeneratePowerUp); }

void PowerUpGenerator::Awake() {
    instance = this;
    InvokeRepeating("GeneratePowerUp", 0.0f, kGatePeriod);
}

void PowerUpGenerator::GeneratePowerUp() {
    isPowerOnScreen = false;
    eng::Log::Info("Generate Power Up");
}

PowerUpGenerator::Pose PowerUpGenerator::PoseFor(const std::string& name) {
    // Ten units back from the point, in the runner's reach; the magnet is modelled lying down and
    // the wings facing away, so both are turned to face the runner.
    if (name.find("magnet") != std::string::npos) return {{0.0f, 2.5f, -10.0f}, {90.0f, 0.0f, 0.0f}};
    if (name.find("butterfly") != std::string::npos) return {{0.0f, 2.5f, -10.0f}, {32.0f, -180.0f, 0.0f}};
    if (name.find("nicorn") != std::string::npos) return {{0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 0.0f}};
    return {{0.0f, 2.5f, -10.0f}, {0.0f, 0.0f, 0.0f}};
}

void PowerUpGenerator::GenerateRandomPower(eng::Vec3 pos) {
    if (isPowerOnScreen) return;
    isPowerOnScreen = true;
    const float x = GameManager::instance->LaneX(1);
    if (eng::Random::Range(0, 10) < kEmptyAttemptsInTen) return;
    if (powerUps.empty()) {
        eng::Log::Warning("PowerUpGenerator: no power-up templates to place");
        return;
    }
    const eng::Prefab* chosen = powerUps[static_cast<size_t>(eng::Random::Range(0, static_cast<int32_t>(powerUps.size())))];
    if (!chosen) return;
    const Pose pose = PoseFor(chosen->name);
    eng::Instantiate(*chosen, eng::Vec3(x, pos.y, pos.z) + pose.offset, eng::QuatFromEuler(pose.eulerDegrees));
}

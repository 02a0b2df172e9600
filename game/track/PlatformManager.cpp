#include "game/track/PlatformManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/FloatingOrigin.h"
#include "engine/time/Time.h"
#include "game/core/PlayerScript.h"
#include "game/track/PowerUpGenerator.h"

namespace {
// Once the runner is this deep the world is carried back toward the origin, so that positions stay
// where a float still holds a frame's step to a fraction of a thousandth of a unit.
constexpr float kShiftOriginAt = 4096.0f;
// The world moves back in whole steps of this, a power of two: every position near the runner
// then moves exactly, and the run goes on bit for bit as it would have without the shift.
constexpr float kShiftOriginStep = 2048.0f;
} // namespace

void PlatformManager::Awake() { instance = this; }

void PlatformManager::Start() {
    spawnPoint = startPos;
    if (minNoOfPlatform > static_cast<int32_t>(platform.size()))
        throw std::runtime_error("a ring of " + std::to_string(minNoOfPlatform) + " platforms needs as many templates, " +
                                 std::to_string(platform.size()) + " given");
    for (int32_t i = 0; i < minNoOfPlatform; ++i) {
        const eng::Prefab* tmpl = platform[static_cast<size_t>(i)];
        if (!tmpl) throw std::runtime_error("platform template " + std::to_string(i) + " is missing");
        eng::GameObject& copy = eng::Instantiate(*tmpl, spawnPoint);
        spawnPoint = SpawnPointOf(copy);
        // Only the first few platforms of the ring may offer a power-up, and each attempt clears
        // the flag again so the next one is judged afresh.
        const bool attemptRow = i == 0 || i == 2 || i == 4 || i == 6 || i == 8;
        if (attemptRow && !PlayerScript::instance->inPowerup) {
            if (onPowerUpAttempt) onPowerUpAttempt(spawnPoint + eng::Vec3(0.0f, 0.0f, 5.0f));
            PowerUpGenerator::instance->isPowerOnScreen = false;
        }
        copy.name = "Path # " + std::to_string(i);
        if (onPlaced) onPlaced(copy);
    }
}

void PlatformManager::RePosition(eng::GameObject& temp) {
    if (onRecycle) onRecycle(temp);
    temp.transform().SetPosition({0.0f, spawnPoint.y, spawnPoint.z});
    spawnPoint = SpawnPointOf(temp);
    if (onPowerUpAttempt) onPowerUpAttempt(spawnPoint + eng::Vec3(0.0f, 0.0f, 10.0f));
    if (onPlaced) onPlaced(temp);
    KeepNearOrigin();
}

void PlatformManager::KeepNearOrigin() {
    // A recycle is a quiet moment: the platform and its block are in place, and everything the
    // shift does not reach by itself is the spawn point and the runner's distance.
    PlayerScript* runner = PlayerScript::instance.Get();
    if (!runner) return;
    const float z = runner->transform().position().z;
    if (z < kShiftOriginAt) return;
    const float by = kShiftOriginStep * (std::floor(z / kShiftOriginStep) - 1.0f);
    eng::FloatingOrigin::Shift({0.0f, 0.0f, -by});
    spawnPoint.z -= by;
    runner->OriginShifted(by);
}

eng::Vec3 PlatformManager::SpawnPointOf(const eng::GameObject& placed) const {
    const eng::Transform* point = placed.transform().Find("Spwan Point");
    if (!point) throw std::runtime_error("platform '" + placed.name + "' has no child named \"Spwan Point\"");
    return point->position();
}

bool PlatformManager::ShouldReportMissingCamera() {
    const double now = eng::Time::timeAsDouble();
    if (now - missingCameraReported_ + eng::Time::kSlack < 1.0) return false;
    missingCameraReported_ = now;
    return true;
}

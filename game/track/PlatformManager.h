// PlatformManager: the endless track as a fixed ring of platforms laid end to end along +z. The
// ring is built once in the start step; afterwards a platform the camera has passed is moved to
// the front (see DestroyPointOnPlatform), so a run of any length holds minNoOfPlatform platforms.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Prefab.h"

class PlatformManager : public eng::Behaviour {
public:
    static inline eng::Ref<PlatformManager> instance;

    /// Where the first platform begins; set by the scene.
    eng::Vec3 startPos{0.0f};
    /// Platform templates; the i-th platform of the ring copies entry i (at least minNoOfPlatform).
    std::vector<const eng::Prefab*> platform;
    /// Where the next platform begins: the world position of the last placed one's "Spwan Point".
    eng::Vec3 spawnPoint{0.0f};
    int32_t minNoOfPlatform = 4;

    // Where the rest of the track joins a placement. The block layout, power-up placement and
    // train-path shuffle are wired here by the scene; unset, a placement lays nothing extra.
    /// A power-up may be placed at this world point (after ring platforms 0, 2, 4, 6, 8 and every recycle).
    std::function<void(eng::Vec3)> onPowerUpAttempt;
    /// A platform was placed (ring build or recycle): lay its block of lane items.
    std::function<void(eng::GameObject&)> onPlaced;
    /// A platform is about to be moved to the front, before anything else of the recycle.
    std::function<void(eng::GameObject&)> onRecycle;

    /// Registers the instance.
    void Awake() override;
    /// Builds the ring from startPos.
    void Start() override;
    /// Moves platform root `temp` to the front of the track (x forced to 0) and refills it; then,
    /// when the runner has gone far from the world's origin, carries the world back toward it.
    void RePosition(eng::GameObject& temp);

    /// True at most once a second of game time: whether a check that found no main camera should
    /// log it now.
    bool ShouldReportMissingCamera();

private:
    void KeepNearOrigin();
    double missingCameraReported_ = -1.0e300;
    eng::Vec3 SpawnPointOf(const eng::GameObject& placed) const;
};

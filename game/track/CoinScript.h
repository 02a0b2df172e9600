// CoinScript: sits on every coin. Spins it, and while the coin magnet is on pulls it toward the
// runner: from 15 units off the runner's body, or from the moment it touches the runner's
// "CoinCollector" volume, which latches it to the magnet until the coin is switched off.
#pragma once
#include "engine/object/Behaviour.h"

class CoinScript : public eng::Behaviour {
public:
    /// The coin's visible part (scene reference; nothing reads it).
    eng::Ref<eng::GameObject> coinRenderer;
    /// Pull speed toward the runner, units per second.
    float speed = 75.0f;
    /// Touched the collector under the magnet: pulled whatever the distance.
    bool moveCoinTowardsPlayer = false;
    /// Spins the other way.
    bool inverse = false;

    /// How near the runner's body a coin must be for the magnet to take it without the collector.
    static constexpr float kPullRadius = 15.0f;

    void Start() override;
    /// Spin, then the pull while the magnet is on.
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    /// Collected or handed back to the pool: the next placement starts unlatched.
    void OnDisable() override { moveCoinTowardsPlayer = false; }
};

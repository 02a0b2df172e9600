// DestroyObstacle: sits on a child of every pooled item and hands the item back to its pool (by
// switching it off) within a second after the camera has passed it. The check keeps running while
// the item waits in its pool, so a reused item is reclaimed again without a second start step.
#pragma once
#include "engine/object/Behaviour.h"

class DestroyObstacle : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<DestroyObstacle> kCheckForCameraPosition{"CheckForCameraPosition"};
    DestroyObstacle();
    void Start() override;
    /// Once a second: switches the parent off when this marker is behind the main camera.
    void CheckForCameraPosition();
};

// DestroyPowerUp: sits on a child of every power-up copy. Once the camera has passed it, the
// power-up is handed back to the generator and the track may place the next one.
#pragma once
#include "engine/object/Behaviour.h"

class DestroyPowerUp : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<DestroyPowerUp> kCheckForCameraPosition{"CheckForCameraPosition"};
    DestroyPowerUp();
    void Start() override;
    /// Once a second: behind the main camera, clears PowerUpGenerator's flag and hands the parent back.
    void CheckForCameraPosition();
};

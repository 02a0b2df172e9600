// DestroyPointOnPlatform: the recycle marker on a direct child of every platform. Once a second it
// asks whether the camera has passed it; then its platform goes to the front of the ring.
#pragma once
#include "engine/object/Behaviour.h"

class DestroyPointOnPlatform : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<DestroyPointOnPlatform> kCheckForCameraPosition{"CheckForCameraPosition"};
    DestroyPointOnPlatform();
    void Start() override;
    /// Once a second: behind the main camera, the parent platform is recycled. A failing recycle
    /// is logged and the check simply comes round again.
    void CheckForCameraPosition();
};

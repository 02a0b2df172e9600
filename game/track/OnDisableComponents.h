// OnDisableComponents: a power bar that is full again a second after it was hidden, so it shows
// full the next time it appears.
#pragma once
#include "engine/object/Behaviour.h"

class OnDisableComponents : public eng::Behaviour {
public:
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<OnDisableComponents> kSetValue{"SetValue"};
    OnDisableComponents();
    /// "SetValue" one second from now.
    void OnDisable() override;
    /// Fills the image on the same object.
    void SetValue();
};

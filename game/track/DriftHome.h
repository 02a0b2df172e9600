// DriftHome: sits beside a constant drift (a cloud on the wind) and remembers where the drift
// began, its local position when it first woke, so that the platform it rides can bring it home
// each time the platform comes round to the front of the ring.
#pragma once
#include <vector>

#include "engine/object/Behaviour.h"

class DriftHome : public eng::Behaviour {
public:
    eng::Vec3 home{0.0f};
    void Awake() override;
    /// Back where the drift began.
    void Return();
    /// Brings every drifter under `platform` home, switched off ones too; `scratch` keeps its room
    /// from call to call, so a recycle allocates nothing.
    static void ReturnAll(eng::GameObject& platform, std::vector<DriftHome*>& scratch);
};

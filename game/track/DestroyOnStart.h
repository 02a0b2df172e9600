// DestroyOnStart: marks an editing aid (a gizmo, a guide mesh) that must not exist while the game
// runs. The object removes itself as soon as it is created.
#pragma once
#include "engine/object/Behaviour.h"

class DestroyOnStart : public eng::Behaviour {
public:
    /// Destroys the own object at once.
    void Awake() override;
};

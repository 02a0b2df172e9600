// stairs: sits on a part of a stairway item that carries a body; a stairway that finds itself in a
// cave (a volume tagged "InCave") would pierce the roof, so the whole item goes, for good.
#pragma once
#include "engine/object/Behaviour.h"

class stairs : public eng::Behaviour {
public:
    /// Destroys the parent (the stairway item) when the volume is tagged "InCave".
    void OnTriggerEnter(eng::Collider& other) override;
};

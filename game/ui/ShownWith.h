// ShownWith: keeps a panel up exactly while another object is (the missions come up with the
// game-over screen, and with the goals screen in the menu). The panel may live on a canvas of its
// own that outlives the scene; when `with` is gone the panel goes down.
#pragma once
#include "engine/object/Behaviour.h"

class ShownWith : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> panel, with;
    void LateUpdate() override;
};

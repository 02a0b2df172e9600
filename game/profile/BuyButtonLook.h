// BuyButtonLook: the character screen's main button greys, its price red, while it asks more
// coins than the balance holds ("START" asks nothing). It paints only when that changes.
#pragma once
#include "engine/object/Behaviour.h"
#include "game/profile/AffordLook.h"

class PlayerSelection;

class BuyButtonLook : public eng::Behaviour {
public:
    eng::Ref<PlayerSelection> selection;
    AffordLook look;
    void OnEnable() override;
    void Update() override;

private:
    int shown_ = -1; // 0 buyable, 1 short; -1 not painted since the screen opened
};

// DressButtons: each dress button of the character screen says what the dress is to the player:
// its price until it is bought (red while the balance does not reach it), a mark once it is
// owned, a gold ring around the one chosen. A button is repainted only when its state changes.
#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class PlayerSelection;

class DressButtons : public eng::Behaviour {
public:
    struct Entry {
        eng::Ref<eng::GameObject> price, owned, chosen;
        eng::Ref<eng::Text> amount;
        int shown = -1;
    };
    eng::Ref<PlayerSelection> selection;
    std::vector<Entry> entries; // by dress index
    eng::Vec4 priceColor{1}, shortPriceColor{1};
    void Update() override;
};

// UpgradeCards: keeps each card of the upgrade store true to the store: a purchase changes the
// power's duration ("{0} s"), a full bar reads "MAX" and greys its button, and a price the
// balance does not reach greys the button and reddens the price. Writes only what changed, and
// writes everything again each time the screen opens (the language may have changed since).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"
#include "game/profile/AffordLook.h"

class LocalizedText;
class _StoreManagers;

class UpgradeCards : public eng::Behaviour {
public:
    /// One power's card and the store fields it shows.
    struct Card {
        float _StoreManagers::*level = nullptr;    // 0 .. 1, full at 1
        float _StoreManagers::*duration = nullptr; // seconds
        int32_t _StoreManagers::*price = nullptr;  // the next upgrade's
        eng::Ref<LocalizedText> durationText;
        eng::Ref<eng::GameObject> full; // "MAX" on the bar
        eng::Ref<eng::Image> button;
        eng::Ref<eng::Text> priceText;
        float shownDuration = -1.0f;
        int shownLook = -1;
    };
    eng::Ref<_StoreManagers> store;
    std::vector<Card> cards;
    AffordLook look;
    eng::Vec4 fullButton{1}; // a full power's button

    void OnEnable() override;
    void Update() override;
};

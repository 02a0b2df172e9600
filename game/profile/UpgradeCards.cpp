#include "game/profile/UpgradeCards.h"

#include "engine/object/GameObject.h"
#include "engine/services/Localization.h"
#include "game/profile/_StoreManagers.h"
#include "game/ui/LocalizedText.h"

void UpgradeCards::OnEnable() {
    for (Card& c : cards) c.shownDuration = -1.0f, c.shownLook = -1;
    Update();
}

void UpgradeCards::Update() {
    _StoreManagers* s = store.Get();
    if (!s) return;
    const std::optional<int64_t> balance = AffordLook::Balance();
    for (Card& c : cards) {
        if (!c.level || !c.duration || !c.price) continue;
        const float duration = s->*c.duration;
        if (duration != c.shownDuration) {
            c.shownDuration = duration;
            if (auto* d = c.durationText.Get())
                d->SetArgs({eng::Localization::FormatNumber(static_cast<int64_t>(duration))});
        }
        // Full, short of coins, or buyable: the button shows which before it is pressed.
        const bool full = s->*c.level >= 1.0f;
        const int64_t price = s->*c.price;
        const int look = full ? 1 : (AffordLook::Short(price, balance) ? 2 : 0);
        if (look == c.shownLook) continue;
        c.shownLook = look;
        if (auto* g = c.full.Get()) g->SetActive(full);
        eng::Image* b = c.button.Get();
        if (!b) continue;
        if (full) b->color = fullButton;
        else this->look.Show(*b, c.priceText.Get(), price);
    }
}

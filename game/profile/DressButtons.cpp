#include "game/profile/DressButtons.h"

#include "engine/object/GameObject.h"
#include "game/profile/AffordLook.h"
#include "game/profile/PlayerSelection.h"

void DressButtons::Update() {
    const PlayerSelection* s = selection.Get();
    if (!s) return;
    const std::optional<int64_t> balance = AffordLook::Balance();
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool owned = i < s->newDress.size() && s->newDress[i];
        const bool chosen = static_cast<int>(i) == s->currentDressIndex;
        const bool shortOf = !owned && i < s->dress_price.size() && AffordLook::Short(s->dress_price[i], balance);
        const int state = (owned ? 1 : 0) | (chosen ? 2 : 0) | (shortOf ? 4 : 0);
        Entry& e = entries[i];
        if (state == e.shown) continue;
        e.shown = state;
        if (auto* a = e.amount.Get()) a->color = shortOf ? shortPriceColor : priceColor;
        if (auto* g = e.price.Get()) g->SetActive(!owned);
        if (auto* g = e.owned.Get()) g->SetActive(owned);
        if (auto* g = e.chosen.Get()) g->SetActive(chosen);
    }
}

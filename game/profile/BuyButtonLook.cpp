#include "game/profile/BuyButtonLook.h"

#include "engine/object/GameObject.h"
#include "game/profile/PlayerSelection.h"

void BuyButtonLook::OnEnable() { shown_ = -1; }

void BuyButtonLook::Update() {
    const PlayerSelection* s = selection.Get();
    eng::Image* face = GetComponent<eng::Image>();
    if (!s || !face) return;
    const int shortOf = AffordLook::ShortOfBalance(s->ShownPrice()) ? 1 : 0;
    if (shortOf == shown_) return;
    shown_ = shortOf;
    look.Show(*face, s->PriceButtonText.Get(), s->ShownPrice());
}

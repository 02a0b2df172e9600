#include "game/ui/ShownWith.h"

#include "engine/object/GameObject.h"

void ShownWith::LateUpdate() {
    eng::GameObject* p = panel.Get();
    if (!p) return;
    const eng::GameObject* w = with.Get();
    const bool on = w && w->activeInHierarchy();
    if (p->activeSelf() != on) p->SetActive(on);
}

#include "game/core/RiderLegs.h"

#include "engine/object/GameObject.h"
#include "game/core/PlayerScript.h"

void RiderLegs::Start() {
    PlayerScript* runner = GetComponent<PlayerScript>();
    eng::GameObject* fbx = runner ? runner->playerFBX.Get() : nullptr;
    if (!fbx) return;
    // The first character switched on is the one that runs; the others wait switched off.
    for (eng::Transform* c : fbx->transform().children()) {
        if (!c->IsAlive() || !c->gameObject().activeSelf()) continue;
        if (eng::Transform* l = c->Find("LegL")) runner->playerBody1 = &l->gameObject();
        if (eng::Transform* r = c->Find("LegR")) runner->playerBody2 = &r->gameObject();
        return;
    }
}

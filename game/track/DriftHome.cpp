#include "game/track/DriftHome.h"

#include "engine/object/GameObject.h"

void DriftHome::Awake() { home = transform().localPosition(); }

void DriftHome::Return() { transform().SetLocalPosition(home); }

void DriftHome::ReturnAll(eng::GameObject& platform, std::vector<DriftHome*>& scratch) {
    scratch.clear();
    platform.GetComponentsInChildren(scratch, true);
    for (DriftHome* d : scratch) d->Return();
}

#include "game/ui/RendererWarmUpSteps.h"

#include "engine/object/GameObject.h"

void RendererWarmUpSteps::Update() {
    if (next_ >= groups.size()) return;
    if (eng::GameObject* g = groups[next_++].Get()) g->SetActive(true);
}

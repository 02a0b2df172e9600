#include "game/profile/CharacterStageSwitch.h"

#include "engine/object/GameObject.h"
#include "game/profile/PlayerSelection.h"
#include "game/ui/UserInterface_Manager.h"

void CharacterStageSwitch::OnEnable() {
    if (auto* s = stage.Get()) s->SetActive(true);
    ShowMenuCharacter(-1);
}

void CharacterStageSwitch::OnDisable() {
    if (auto* s = stage.Get()) s->SetActive(false);
    ShowMenuCharacter(StoredCharacter(menu ? static_cast<int>(menu->DemoPlayer.size()) : 0));
}

void CharacterStageSwitch::ShowMenuCharacter(int index) {
    UserInterface_Manager* m = menu.Get();
    if (!m) return;
    for (size_t i = 0; i < m->DemoPlayer.size(); ++i)
        if (auto* g = m->DemoPlayer[i].Get()) g->SetActive(static_cast<int>(i) == index);
}

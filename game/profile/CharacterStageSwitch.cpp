#include "game/profile/CharacterStageSwitch.h"

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/UserInterface_Manager.h"

void CharacterStageSwitch::OnEnable() {
    if (auto* s = stage.Get()) s->SetActive(true);
    ShowMenuCharacter(-1);
}

void CharacterStageSwitch::OnDisable() {
    if (auto* s = stage.Get()) s->SetActive(false);
    const int santa = eng::Prefs::GetInt("Santa", 0);
    const int n = menu ? static_cast<int>(menu->DemoPlayer.size()) : 0;
    ShowMenuCharacter(santa >= 0 && santa < n ? santa : 0);
}

void CharacterStageSwitch::ShowMenuCharacter(int index) {
    UserInterface_Manager* m = menu.Get();
    if (!m) return;
    for (size_t i = 0; i < m->DemoPlayer.size(); ++i)
        if (auto* g = m->DemoPlayer[i].Get()) g->SetActive(static_cast<int>(i) == index);
}

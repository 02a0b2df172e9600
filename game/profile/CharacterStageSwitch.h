// CharacterStageSwitch: while the character screen is open its 3D stage is shown and the menu's
// own character steps aside; on closing, the stage goes and the menu shows the character now
// selected ("Santa"; one out of range shows the first, as the menu does at its start).
#pragma once
#include "engine/object/Behaviour.h"

class UserInterface_Manager;

class CharacterStageSwitch : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> stage;
    eng::Ref<UserInterface_Manager> menu;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Shows the menu's model of `index` alone; -1 hides them all.
    void ShowMenuCharacter(int index);
};

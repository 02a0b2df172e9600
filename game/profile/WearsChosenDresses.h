// WearsChosenDresses: at the start of the menu each character puts on again the dress it last
// chose (ChosenDress), when the profile still backs that choice. A dress lives on the character's
// shared materials, so every model of the character, built already or later, wears it.
#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "game/profile/dress_materials.h"
#include "game/profile/dresses.h"

class WearsChosenDresses : public eng::Behaviour {
public:
    /// Every dress, by dress index: character c's are c * dressesPerCharacter onwards.
    std::vector<dresses> dress;
    /// Per character, the materials a dress changes.
    std::vector<dress_materials> playerMaterials;
    int dressesPerCharacter = 1;
    void Start() override;
};

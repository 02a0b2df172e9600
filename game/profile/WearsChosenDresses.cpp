#include "game/profile/WearsChosenDresses.h"

#include <algorithm>

#include "game/profile/ChosenDress.h"

void WearsChosenDresses::Start() {
    for (size_t c = 0; c < playerMaterials.size(); ++c) {
        const int character = static_cast<int>(c);
        const auto chosen = ChosenDress::Stored(character, character * dressesPerCharacter, dressesPerCharacter);
        if (!chosen || *chosen < 0 || static_cast<size_t>(*chosen) >= dress.size()) continue;
        const std::vector<DressTexture>& textures = dress[static_cast<size_t>(*chosen)].dress;
        const std::vector<eng::MaterialPtr>& materials = playerMaterials[c].materials;
        for (size_t k = 0; k < std::min(textures.size(), materials.size()); ++k)
            if (materials[k]) textures[k].ApplyTo(*materials[k]);
    }
}

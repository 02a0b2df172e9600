#include "game/profile/WearsChosenDresses.h"

#include "game/profile/ChosenDress.h"

void WearsChosenDresses::Start() {
    for (size_t c = 0; c < playerMaterials.size(); ++c) {
        const int character = static_cast<int>(c);
        const auto chosen = ChosenDress::Stored(character, character * dressesPerCharacter, dressesPerCharacter);
        if (!chosen || *chosen < 0 || static_cast<size_t>(*chosen) >= dress.size()) continue;
        playerMaterials[c].Wear(dress[static_cast<size_t>(*chosen)]);
    }
}

// dress_materials: the materials of one character that a dress changes (entry 0 takes a dress's
// texture 0, entry 1 its texture 1). They are shared by every model of the character.
#pragma once
#include <vector>

#include "engine/render/Render.h"
#include "game/profile/dresses.h"

class dress_materials {
public:
    std::vector<eng::MaterialPtr> materials;

    /// Puts `d` on: each material takes the dress's texture of the same entry.
    void Wear(const dresses& d) const {
        for (size_t k = 0; k < materials.size() && k < d.dress.size(); ++k)
            if (materials[k]) d.dress[k].ApplyTo(*materials[k]);
    }
};

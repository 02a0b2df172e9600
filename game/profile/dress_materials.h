// dress_materials: the materials of one character that a dress changes (entry 0 takes a dress's
// texture 0, entry 1 its texture 1). They are shared by every model of the character.
#pragma once
#include <vector>

#include "engine/render/Render.h"

class dress_materials {
public:
    std::vector<eng::MaterialPtr> materials;
};

// dresses: one dress of the character screen, a pair of procedural textures (entry 0 for the top,
// entry 1 for the skirt). Putting a dress on copies its textures onto a character's materials
// (dress_materials), so every model drawn with those materials, in the menu or in the run, wears it.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Render.h"

/// A procedural texture as a material shows it: a near-white pattern ("" for plain cloth) tinted by
/// the colour.
struct DressTexture {
    std::string pattern;
    eng::Vec4 tint{1.0f};

    bool operator==(const DressTexture&) const = default;
    /// Makes `material` show this texture.
    void ApplyTo(eng::Material& material) const {
        material.texture = pattern;
        material.color = tint;
    }
    /// True when `material` shows this texture now.
    bool ShownOn(const eng::Material& material) const { return material.texture == pattern && material.color == tint; }
};

class dresses {
public:
    std::vector<DressTexture> dress;
};

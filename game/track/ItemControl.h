// ItemControl: an item with a limited life (its collider on for that time, then gone) and a choice
// of looks. The texture is changed on the renderer's own copy of its material, so other items drawn
// with the same material keep theirs.
#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/render/Render.h"
#include "engine/time/Routine.h"

class ItemControl : public eng::Behaviour {
public:
    /// The renderer whose texture changes.
    eng::Ref<eng::MeshRenderer> mat;
    /// Procedural texture names to choose from.
    std::vector<std::string> tex;
    /// The collider switched on for the item's life and off at its end.
    eng::Ref<eng::Collider> coll;
    /// Seconds of life after InitBullet.
    float waitTime = 0.0f;

    /// Collider on; destroyed waitTime seconds later.
    void InitBullet();
    /// Destroyed `wait` seconds from now.
    void DestroyItem(float wait);
    /// Texture `idx` of tex, or the first when idx is out of range.
    void ChangeTexture(int idx);
    void ChangeTextureRandom();

private:
    eng::Routine DestroySelf(float wait);
    eng::MaterialPtr own_; // the renderer's own material, made on the first change
};

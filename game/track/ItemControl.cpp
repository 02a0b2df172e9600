/*
 * Runs an item's timed end and its look. InitBullet and DestroyItem both start the DestroySelf
 * coroutine, and ChangeTextureRandom goes through ChangeTexture, which gives the renderer a
 * private material before touching the texture.
 */
#include "game/track/ItemControl.h"

#include <memory>

#include "engine/base/Random.h"

void ItemControl::InitBullet() {
    if (coll) coll->SetEnabled(true);
    StartCoroutine(DestroySelf(waitTime));
}

void ItemControl::DestroyItem(float wait) { StartCoroutine(DestroySelf(wait)); }

eng::Routine ItemControl::DestroySelf(float wait) {
    co_await eng::WaitForSeconds{wait};
    if (coll) coll->SetEnabled(false);
    eng::GameObject::Destroy(&gameObject());
}

void ItemControl::ChangeTexture(int idx) {
    eng::MeshRenderer* r = mat.Get();
    if (!r || tex.empty()) return;
    // A copy is made on the first change, and again if the renderer has since been given another
    // material.
    if (!own_ || r->sharedMaterial != own_) {
        own_ = r->sharedMaterial ? std::make_shared<eng::Material>(*r->sharedMaterial) : std::make_shared<eng::Material>("item");
        r->sharedMaterial = own_;
    }
    const bool inRange = idx >= 0 && idx < static_cast<int>(tex.size());
    own_->texture = tex[inRange ? static_cast<size_t>(idx) : 0];
}

void ItemControl::ChangeTextureRandom() { ChangeTexture(eng::Random::Range(0, static_cast<int32_t>(tex.size()))); }

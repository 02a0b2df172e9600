// coin_pick: flies copies of a coin picture from a world point to a fixed point (the coin counter
// as the world sees it). Each PlayCoin makes a new copy that stays where it lands: callers that
// play it often must clear the copies away themselves.
#pragma once
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Prefab.h"

class coin_pick : public eng::Behaviour {
public:
    static inline eng::Ref<coin_pick> Instance;

    /// Template of the flying picture.
    const eng::Prefab* coinPng = nullptr;
    /// World point the picture flies to.
    eng::Vec3 finalPos{0.0f};
    float time = 1.0f;
    float delay = 0.0f;

    /// Registers the instance and prepares "coinAnim".
    void Start() override;
    /// A copy of coinPng at `pos`, not turned, flying to finalPos.
    void PlayCoin(eng::Vec3 pos);

private:
    eng::TweenParams fly_;
};

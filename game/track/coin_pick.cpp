/*
 * Start builds one flight description and PlayCoin reuses it for each copy, so Start has to run
 * before the first PlayCoin.
 */
#include "game/track/coin_pick.h"

#include <stdexcept>

void coin_pick::Start() {
    Instance = this;
    fly_ = eng::TweenParams::MoveTo(finalPos, time);
    fly_.delay = delay;
    fly_.ease = eng::Ease::Linear;
    fly_.name = "coinAnim";
}

void coin_pick::PlayCoin(eng::Vec3 pos) {
    if (!coinPng) throw std::runtime_error("coin_pick on '" + gameObject().name + "' has no coin picture");
    eng::GameObject& coin = eng::Instantiate(*coinPng, pos);
    eng::Tweens::Start(coin, fly_);
}

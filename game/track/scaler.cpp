/*
 * Starts one ping-pong tween with the same target scale on all three axes and leaves the pulsing
 * to the engine.
 */
#include "game/track/scaler.h"

#include "engine/anim/Tween.h"

void scaler::Start() {
    eng::TweenParams p = eng::TweenParams::ScaleTo(eng::Vec3(xyzScale), time);
    p.delay = delay;
    p.loop = eng::TweenLoop::PingPong;
    p.ease = eng::Ease::Linear;
    p.name = "scaleAnim";
    eng::Tweens::Start(gameObject(), p);
}

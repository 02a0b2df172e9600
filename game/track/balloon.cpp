/*
 * Starts one endless back-and-forth tween limited to the Y axis and leaves the movement to the
 * engine.
 */
#include "game/track/balloon.h"

#include "engine/anim/Tween.h"

void balloon::Start() {
    eng::TweenParams p = eng::TweenParams::MoveTo({0.0f, yPos, 0.0f}, time, eng::Axis::Y);
    p.delay = delay;
    p.loop = eng::TweenLoop::PingPong;
    p.ease = eng::Ease::Linear;
    p.name = "balloonMove";
    eng::Tweens::Start(gameObject(), p);
}

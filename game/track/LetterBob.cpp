#include "game/track/LetterBob.h"

#include "engine/anim/Tween.h"
#include "engine/object/GameObject.h"

void LetterBob::Awake() { restY_ = transform().localPosition().y; }

void LetterBob::OnEnable() {
    eng::Vec3 rest = transform().localPosition();
    rest.y = restY_;
    transform().SetLocalPosition(rest);
    eng::TweenParams p = eng::TweenParams::MoveTo({0, restY_ + height, 0}, seconds, eng::Axis::Y);
    p.space = eng::TweenSpace::Local;
    p.loop = eng::TweenLoop::PingPong;
    p.ease = eng::Ease::EaseInOutQuad;
    p.name = "bob";
    eng::Tweens::Start(gameObject(), p);
}

void LetterBob::OnDisable() { eng::Tweens::Stop(gameObject(), "bob"); }

#include "game/ui/NoticePop.h"

#include "engine/anim/Tween.h"
#include "engine/object/GameObject.h"

void NoticePop::OnEnable() {
    transform().SetLocalScale(eng::Vec3(0.8f, 0.8f, 1.0f));
    eng::TweenParams pop = eng::TweenParams::ScaleTo(eng::Vec3(1.0f), 0.15f);
    pop.ease = eng::Ease::EaseOutBack;
    pop.name = "pop";
    eng::Tweens::Start(gameObject(), pop);
}

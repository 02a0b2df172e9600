#include "game/track/LoopWhileShown.h"

#include "engine/object/GameObject.h"

void LoopWhileShown::OnEnable() {
    if (params.kind == eng::TweenKind::Rotate) transform().SetLocalEulerAngles(restEuler);
    else transform().SetLocalPosition(restPosition);
    eng::Tweens::Start(gameObject(), params);
}

void LoopWhileShown::OnDisable() { eng::Tweens::Stop(gameObject(), params.name); }

// LoopWhileShown: a looping tween (a bob, a flap, a swish) that runs only while its object is
// shown: the runner's power looks wait hidden for most of a run, and a tween keeps stepping on a
// hidden object. Each showing starts again from the rest pose, as a tween reads its start where it
// begins. Having no frame step of its own, the component costs nothing per frame. Several may
// share an object, each with its own tween name.
#pragma once
#include "engine/anim/Tween.h"
#include "engine/object/Behaviour.h"

class LoopWhileShown : public eng::Behaviour {
public:
    eng::TweenParams params;
    /// The pose a showing starts from: the rotation for a turning tween, else the position.
    eng::Vec3 restEuler{0.0f};
    eng::Vec3 restPosition{0.0f};
    void OnEnable() override;
    void OnDisable() override;
};

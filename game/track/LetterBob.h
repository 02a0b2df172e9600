// LetterBob: a letter on the track bobs up and down while it is shown. A letter handed back to
// its pool and stood again starts from its rest height, and a hidden one runs no tween.
#pragma once
#include "engine/object/Behaviour.h"

class LetterBob : public eng::Behaviour {
public:
    /// How high above the rest height the bob reaches, and how long one way takes.
    float height = 0.5f, seconds = 0.7f;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float restY_ = 0.0f; // the local height it was built at
};

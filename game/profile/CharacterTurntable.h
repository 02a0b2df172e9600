// CharacterTurntable: on the character screen's stage the character in focus turns slowly on its
// turntable; the others face the camera, and a character that leaves the focus stops facing it
// again at once.
#pragma once
#include <vector>

#include "engine/object/Behaviour.h"

class PlayerSelection;

class CharacterTurntable : public eng::Behaviour {
public:
    eng::Ref<PlayerSelection> selection;
    float degreesPerSecond = 28.0f;
    void Update() override;

private:
    std::vector<float> angles_; // by character: how far each has turned from facing the camera
};

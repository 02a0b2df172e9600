// OpensOnSelectedCharacter: the character screen opens on the character the run would take (the
// stored "Santa"; one out of range gives the first), standing in the middle of the stage, each
// other one waiting out of view on the side it would come in from. It must start before the
// screen's PlayerSelection, which takes the focus from it.
#pragma once
#include "engine/object/Behaviour.h"

class PlayerSelection;

class OpensOnSelectedCharacter : public eng::Behaviour {
public:
    eng::Ref<PlayerSelection> selection;
    void Start() override;
};

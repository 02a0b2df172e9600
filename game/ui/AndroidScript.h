// AndroidScript: the back key quits the app (the splash screen has nothing to go back to).
#pragma once
#include "engine/object/Behaviour.h"

class AndroidScript : public eng::Behaviour {
public:
    void Update() override;
};

// RendererWarmUpSteps: switches on the splash's warm-up groups one a frame, in order, so that a
// software rasteriser compiles its code for each kind of draw while the splash shows, a few
// kinds a frame, instead of all at once in the menu's first frame.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/object/Behaviour.h"

class RendererWarmUpSteps : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> groups; // switched off until their frame comes
    void Update() override;

private:
    size_t next_ = 0;
};

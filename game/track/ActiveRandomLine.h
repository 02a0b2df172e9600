// ActiveRandomLine: rows of objects on a platform, one of which is taken away at random each time
// the platform is recycled, so the same stretch of meadow comes back looking different.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"

class ActiveRandomLine : public eng::Behaviour {
public:
    /// The last one created; the track reaches the shuffle through it.
    static inline eng::Ref<ActiveRandomLine> Instance;
    /// The rows, set by the template.
    std::vector<eng::Ref<eng::GameObject>> trainsPath;
    /// Index into trainsPath of the row switched off last.
    int32_t currentDeactive = 0;

    void Awake() override;
    /// Switches every row on except one chosen at random, which goes off.
    void ActiveRandom();
};

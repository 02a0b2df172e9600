// HorizontalLayoutGroup: lays its active children in a row, left to right, inside its own
// rectangle less the left and right padding, each child keeping its own size, the row centred. It lays out when told (Layout) and once at start, not every frame: rows change
// when their owner changes them.
#pragma once
#include "engine/object/Behaviour.h"

namespace eng {

class HorizontalLayoutGroup : public Behaviour {
public:
    float paddingLeft = 0.0f, paddingRight = 0.0f;
    float spacing = 0.0f;
    /// Spread the children over the width inside the padding, their gaps between `spacing` and
    /// `maxSpacing` (true), or keep gaps of `spacing` (false). Either way the row is centred.
    bool spread = true;
    float maxSpacing = 40.0f;

    void Start() override { Layout(); }
    /// Places the active children now.
    void Layout();
};

} // namespace eng

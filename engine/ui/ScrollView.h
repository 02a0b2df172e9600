// ScrollView: a wrapped Text longer than its rectangle, read by scrolling instead of being shrunk
// or cut. It sits on the Text's own object: the renderer lays the text out at its font size from
// the rectangle's top, moved up by offset(), draws only what falls inside the rectangle, and
// reports how tall the whole text came out (a headless session has no renderer, so nothing there
// scrolls). A drag on the rectangle, the mouse wheel over it and the up and down keys scroll it.
#pragma once
#include <string>

#include "engine/object/Behaviour.h"

namespace eng {

class ScrollView : public Behaviour {
public:
    /// How far one wheel notch, and one press of an arrow key, moves the text (canvas units).
    float wheelStep = 60.0f;
    float keyStep = 60.0f;
    /// Whether the up and down keys scroll this view (one view on screen should own them).
    bool takesKeys = true;

    /// How far the text is moved up, 0 (its top line at the top) to maxOffset().
    float offset() const { return offset_; }
    float maxOffset() const;
    /// Scrolls to `offset`, kept within 0..maxOffset().
    void SetOffset(float offset);
    /// Scrolls by `delta` units (positive: further down the text).
    void ScrollBy(float delta) { SetOffset(offset_ + delta); }

    /// The renderer, after laying the text out: how tall it is at its font size.
    void SetContentHeight(float height);
    float contentHeight() const { return contentHeight_; }

    /// Wheel and keys; a new text starts at its top.
    void Update() override;

private:
    float ViewHeight() const;
    float offset_ = 0.0f, contentHeight_ = 0.0f;
    std::string shownText_; // the text the offset belongs to
};

} // namespace eng

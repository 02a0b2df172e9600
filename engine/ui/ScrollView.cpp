#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"

namespace eng {

float ScrollView::ViewHeight() const {
    const auto* rt = GetComponent<RectTransform>();
    return rt ? rt->CanvasRect().h : 0.0f;
}

float ScrollView::maxOffset() const { return std::max(0.0f, contentHeight_ - ViewHeight()); }

void ScrollView::SetOffset(float offset) {
    if (!std::isfinite(offset)) return;
    offset_ = std::clamp(offset, 0.0f, maxOffset());
}

void ScrollView::SetContentHeight(float height) {
    contentHeight_ = std::isfinite(height) ? std::max(0.0f, height) : 0.0f;
    SetOffset(offset_);
}

void ScrollView::Update() {
    if (const auto* text = GetComponent<Text>(); text && text->text != shownText_) {
        shownText_ = text->text;
        offset_ = 0.0f;
        contentHeight_ = 0.0f; // until the renderer has laid the new text out
    }
    if (const float wheel = Input::wheel(); wheel != 0.0f) {
        const auto* rt = GetComponent<RectTransform>();
        if (rt && rt->CanvasRect().Contains(Input::wheelPosition())) ScrollBy(-wheel * wheelStep);
    }
    if (!takesKeys) return;
    if (Input::GetKeyDown(Key::Down)) ScrollBy(keyStep);
    if (Input::GetKeyDown(Key::Up)) ScrollBy(-keyStep);
}

} // namespace eng

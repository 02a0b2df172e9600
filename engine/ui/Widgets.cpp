#include "engine/ui/Widgets.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"

namespace eng {

Rect RectTransform::CanvasRect() const {
    Rect parent{0, 0, Canvas::kWidth, Canvas::kHeight};
    Transform* p = transform().parent();
    while (p && p->IsAlive()) {
        if (auto* prt = p->gameObject().GetComponent<RectTransform>()) {
            parent = prt->CanvasRect();
            break;
        }
        p = p->parent();
    }
    const float x0 = parent.x + parent.w * anchorMin.x, x1 = parent.x + parent.w * anchorMax.x;
    const float y0 = parent.y + parent.h * anchorMin.y, y1 = parent.y + parent.h * anchorMax.y;
    const float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Copy: a listener may change the list (or load a scene that destroys this button).
    const auto listeners = onClick;
    for (const auto& fn : listeners) World::Safe(*this, "onClick", fn);
}

namespace {
Ref<Button> g_pressed;

// The sorting order of the canvas a widget draws in (its nearest canvas above it), as the renderer
// orders canvases.
int SortingOrderOf(const GameObject& g) {
    for (const Transform* t = &g.transform(); t && t->IsAlive(); t = t->parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) return c->sortingOrder;
    return 0;
}

Button* TopmostAt(Vec2 p) {
    Button* top = nullptr;
    int topOrder = 0;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        auto* b = g.GetComponent<Button>();
        auto* rt = g.GetComponent<RectTransform>();
        if (!b || !rt || !b->enabled() || !b->interactable || !rt->CanvasRect().Contains(p)) return;
        // A higher canvas draws on top; inside one order, later objects do.
        const int order = SortingOrderOf(g);
        if (!top || order >= topOrder) {
            top = b;
            topOrder = order;
        }
    });
    return top;
}
} // namespace

void UIRouter::RoutePointer() {
    if (Input::GetMouseButtonDown()) {
        if (Button* b = TopmostAt(Input::mousePosition())) {
            g_pressed = b;
            Input::ConsumePointer();
        }
    } else if (Input::GetMouseButtonUp()) {
        if (Button* b = g_pressed.Get()) {
            Input::ConsumePointer();
            g_pressed = nullptr;
            auto* rt = b->GetComponent<RectTransform>();
            if (rt && rt->CanvasRect().Contains(Input::mousePosition())) b->Click();
        }
    }
}

GameObject* UIRouter::FindWidget(std::string_view name) {
    GameObject* found = nullptr;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.name == name && g.GetComponent<RectTransform>()) found = &g;
    });
    return found;
}

std::vector<std::string> UIRouter::ActiveWidgetNames() {
    std::vector<std::string> out;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.GetComponent<RectTransform>()) out.push_back(g.name);
    });
    return out;
}

} // namespace eng

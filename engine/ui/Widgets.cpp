#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/time/Time.h"
#include "engine/ui/ScrollView.h"

namespace eng {

// Never freed: objects still alive when the process ends leave it as they go.
eng::Roster& Canvas::List() {
    static auto* roster = new eng::Roster;
    return *roster;
}

Rect RectTransform::CanvasRect() const {
    Vec2 scale;
    return CanvasRect(scale);
}

float RectTransform::CanvasScale() const {
    Vec2 scale;
    CanvasRect(scale);
    return std::min(scale.x, scale.y);
}

namespace {
// The area of the canvas a top-level widget belongs to (on it or above it); the whole screen less
// the top strip when there is no canvas.
Rect RootArea(const Transform& from) {
    for (const Transform* t = &from; t && t->IsAlive(); t = t->parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) return c->Area();
    return {0, 0, Canvas::kWidth, Canvas::kHeight - Canvas::topStrip()};
}
} // namespace

Rect RectTransform::CanvasRect(Vec2& scale) const {
    Rect parent{};
    bool nested = false;
    Vec2 parentScale(1.0f);
    Transform* p = transform().parent();
    while (p && p->IsAlive()) {
        if (auto* prt = p->gameObject().GetComponent<RectTransform>()) {
            parent = prt->CanvasRect(parentScale);
            nested = true;
            break;
        }
        p = p->parent();
    }
    if (!nested) parent = RootArea(transform());
    // Sizes and offsets in pixels shrink with the parents' scale, as the parents' rectangles did.
    const Vec2 own(transform().localScale().x, transform().localScale().y);
    scale = parentScale * own;
    const float x0 = parent.x + parent.w * anchorMin.x, x1 = parent.x + parent.w * anchorMax.x;
    const float y0 = parent.y + parent.h * anchorMin.y, y1 = parent.y + parent.h * anchorMax.y;
    const float w = ((x1 - x0) + sizeDelta.x * parentScale.x) * own.x;
    const float h = ((y1 - y0) + sizeDelta.y * parentScale.y) * own.y;
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x * parentScale.x;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y * parentScale.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void RectTransform::offsetMin(Vec2 v) {
    // Moving the position by the share of d beyond the pivot holds the opposite corner still. With
    // size 100, pivot 0.5 and position 0, moving the lower edge from -50 to -30 gives size 80 and
    // position 10, so the upper edge stays at 50.
    const Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (Vec2(1.0f) - pivot);
}

void RectTransform::offsetMax(Vec2 v) {
    const Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

void Button::Click() {
    // Checked here as well as on the press, because the button may have been switched off between
    // press and release.
    if (!interactable || !isActiveAndEnabled()) return;
    // Copy: a listener may change the list (or load a scene that destroys this button).
    const auto listeners = onClick;
    for (const auto& fn : listeners) World::Safe(*this, "onClick", fn);
}

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, while std::clamp needs them in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!(v == v)) v = lo; // NaN
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. A reversed range still works: from 10 down to 0, a value
    // of 7.5 gives 0.25.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding, so a whole-number slider at 3 that is dragged to 3.2
    // stays at 3 and calls nobody.
    if (value_ == before) return;
    const auto listeners = onValueChanged;
    for (const auto& fn : listeners) World::Safe(*this, "onValueChanged", [&] { fn(value_); });
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (auto* f = fillRect.Get()) {
        f->anchorMin = {0.0f, 0.0f};
        // The fill is sized by its anchors alone, so it follows the slider's width without a new
        // update.
        f->anchorMax = {t, 1.0f};
        f->pivot = {0.0f, 0.5f};
        f->anchoredPosition = {0.0f, 0.0f};
        f->sizeDelta = {0.0f, 0.0f};
    }
    if (auto* h = handleRect.Get()) {
        h->anchorMin = h->anchorMax = {t, 0.5f};
        h->anchoredPosition = {0.0f, 0.0f};
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateVisuals();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    const auto listeners = onValueChanged;
    for (const auto& fn : listeners) World::Safe(*this, "onValueChanged", [&] { fn(isOn_); });
}

void Toggle::UpdateVisuals() {
    if (auto* g = graphic.Get()) g->SetActive(isOn_);
}

namespace {
Ref<Button> g_pressed;
Ref<Toggle> g_pressedToggle;
Ref<Slider> g_dragged;
double g_pressStartedAt = 0.0;
Ref<ScrollView> g_scrolled;
float g_scrollLastY = 0.0f;

struct Hit {
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    ScrollView* scroll = nullptr;
};

// The sorting order of the canvas a widget draws in (its nearest canvas above it), as the renderer
// orders canvases.
int SortingOrderOf(const GameObject& g) {
    for (const Transform* t = &g.transform(); t && t->IsAlive(); t = t->parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) return c->sortingOrder;
    return 0;
}

Hit TopmostAt(Vec2 p) {
    Hit top;
    bool found = false;
    int topOrder = 0;
    SceneManager::ForEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        auto* rt = g.GetComponent<RectTransform>();
        if (!rt) return;
        auto* b = g.GetComponent<Button>();
        auto* t = g.GetComponent<Toggle>();
        auto* s = g.GetComponent<Slider>();
        auto* v = g.GetComponent<ScrollView>();
        const bool takes = (b && b->enabled() && b->interactable) || (t && t->enabled() && t->interactable) ||
                           (s && s->enabled() && s->interactable) || (v && v->enabled());
        if (!takes || !rt->CanvasRect().Contains(p)) return;
        // A higher canvas draws on top; inside one order, later objects do.
        const int order = SortingOrderOf(g);
        if (!found || order >= topOrder) {
            top = {b, t, s, v};
            topOrder = order;
            found = true;
        }
    });
    return top;
}

void DragTo(Slider& s, Vec2 p) {
    auto* rt = s.GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->CanvasRect();
    // A rectangle at x 100, 400 wide, with the pointer at 200 gives 0.25, which is 2 on a range of
    // 0 to 8. Past either end the value stays at the limit.
    const float t = r.w > 0.0f ? std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}
} // namespace

void UIRouter::RoutePointer() {
    const Vec2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown()) {
        g_pressStartedAt = Time::unscaledTimeAsDouble();
        const Hit hit = TopmostAt(p);
        if (hit.slider) {
            g_dragged = hit.slider;
            DragTo(*hit.slider, p);
        } else if (hit.scroll) {
            g_scrolled = hit.scroll;
            g_scrollLastY = p.y;
        } else if (hit.toggle) {
            g_pressedToggle = hit.toggle;
        } else if (hit.button) {
            g_pressed = hit.button;
        }
        if (hit.slider || hit.scroll || hit.toggle || hit.button) Input::ConsumePointer();
        return;
    }
    if (Input::GetMouseButtonUp()) {
        if (Slider* s = g_dragged.Get()) {
            Input::ConsumePointer();
            g_dragged = nullptr;
            DragTo(*s, p);
        } else if (ScrollView* v = g_scrolled.Get()) {
            Input::ConsumePointer();
            g_scrolled = nullptr;
            v->ScrollBy(p.y - g_scrollLastY);
        } else if (Toggle* t = g_pressedToggle.Get()) {
            Input::ConsumePointer();
            g_pressedToggle = nullptr;
            auto* rt = t->GetComponent<RectTransform>();
            if (t->interactable && t->isActiveAndEnabled() && rt && rt->CanvasRect().Contains(p)) t->SetIsOn(!t->isOn());
        } else if (Button* b = g_pressed.Get()) {
            Input::ConsumePointer();
            g_pressed = nullptr;
            auto* rt = b->GetComponent<RectTransform>();
            // A button that something came over since the press (an ad) is not the one tapped.
            if (rt && rt->CanvasRect().Contains(p) && TopmostAt(p).button == b) b->Click();
        }
        return;
    }
    if (Slider* s = g_dragged.Get(); s && Input::GetMouseButton() && s->isActiveAndEnabled()) DragTo(*s, p);
    // A drag up moves the text up with the finger, further down the text.
    if (ScrollView* v = g_scrolled.Get(); v && Input::GetMouseButton() && v->isActiveAndEnabled()) {
        v->ScrollBy(p.y - g_scrollLastY);
        g_scrollLastY = p.y;
    }
}

double UIRouter::pressStartedAt() { return g_pressStartedAt; }

GameObject* UIRouter::FindWidget(std::string_view name) {
    GameObject* found = nullptr;
    SceneManager::ForEachObject([&](GameObject& g) {
        // The search does not stop at a match, so among equal names the last one visited is
        // returned.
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

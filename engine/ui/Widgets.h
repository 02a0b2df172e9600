// UI widgets: components on objects under a Canvas, laid out on the 720 x 1280 reference canvas
// (origin bottom left, y up). RectTransform places a widget inside its parent's rectangle.
// Pointer presses go to the topmost active Button under the pointer (the highest canvas sorting
// order, as the renderer draws them; inside one order the latest made); the others reach the game.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Roster.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// Marks the root of a UI tree; its rectangle is the whole canvas.
class Canvas : public Behaviour {
public:
    static constexpr float kWidth = 720.0f, kHeight = 1280.0f;
    Canvas() { ListIn(List()); }
    /// The enabled canvases on active objects, in scene order: what the UI pass draws.
    static const eng::Roster& Enabled() { return List(); }
    int sortingOrder = 0;
    /// A canvas that owns the strip along the top (the ads') lays out on the whole screen; every
    /// other canvas lays out below the strip while there is one.
    bool ownsTopStrip = false;

    /// The strip along the top that something above the screens (a banner) keeps for itself, in
    /// canvas pixels; 0 when there is none. The screens move down and their area shrinks by it, so
    /// nothing of theirs is drawn or tapped under it.
    static void SetTopStrip(float height) { topStrip_ = height; }
    static float topStrip() { return topStrip_; }
    /// The area a top-level widget of this canvas lays out in.
    Rect Area() const { return {0, 0, kWidth, kHeight - (ownsTopStrip ? 0.0f : topStrip_)}; }

private:
    static eng::Roster& List();
    static inline float topStrip_ = 0.0f;
};

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    /// Rectangle in canvas pixels, from the parents' rectangles (the canvas when there is none).
    /// The transform's scale (x, y) shrinks or grows it about its pivot, and every child with it.
    Rect CanvasRect() const;
    /// The same, and in `scale` the product of this widget's and its parents' scales (x, y).
    Rect CanvasRect(Vec2& scale) const;
    /// The smaller of those two products: how much its contents (text) grow.
    float CanvasScale() const;
    /// The lower left / upper right corner relative to the anchors' corner. Setting one keeps the
    /// other where it is.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    void offsetMin(Vec2 v);
    void offsetMax(Vec2 v);
};

/// Fades a widget and everything under it: the drawn alpha is multiplied by `alpha` (and by every
/// group above it).
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
};

enum class TextAlign { Left, Center, Right };

class Text : public Behaviour {
public:
    std::string text;
    float fontSize = 36.0f;
    Vec4 color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    /// Breaks lines at spaces (and between CJK characters) to fit the rectangle's width, and inside
    /// a word wider than it; lines that would leave the rectangle's bottom are not drawn, and such
    /// a text starts at the top (a ScrollView on the same object scrolls it instead).
    bool wrap = false;
    /// Shrinks the font as far as `minFontSize` when the text would not fit the rectangle (its
    /// width, and with `wrap` its height too); a text that fits keeps `fontSize`.
    bool bestFit = false;
    float minFontSize = 16.0f;
};

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Behaviour {
public:
    Vec4 color{1, 1, 1, 1};
    std::string sprite;   // name of a procedural sprite, "" for a plain colour
    float fillAmount = 1.0f; // 0..1
    FillMethod fillMethod = FillMethod::Horizontal;
};

class Button : public Behaviour {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    /// Runs the listeners (a click that reached this button).
    void Click();
};

/// A value picked by dragging along the widget (left = minValue, right = maxValue). Its look is its
/// children's: `fillRect` is stretched to the value and `handleRect` sits at its end.
class Slider : public Behaviour {
public:
    float minValue = 0.0f, maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect, handleRect;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds for whole numbers), updates the look and, when it changed, the listeners.
    void SetValue(float v);
    /// The same without calling the listeners (code setting up a screen).
    void SetValueWithoutNotify(float v);
    /// 0..1 along the range.
    float normalizedValue() const;
    void Awake() override { UpdateVisuals(); }
    /// Again at start: code that made the widget outside a scene load set its parts after Awake.
    void Start() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    float value_ = 0.0f;
};

/// An on/off switch; a click flips it. `graphic` (the check mark) is shown while it is on.
class Toggle : public Behaviour {
public:
    bool interactable = true;
    Ref<GameObject> graphic;
    std::vector<std::function<void(bool)>> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state and, when it changed, calls the listeners.
    void SetIsOn(bool on);
    /// The same without calling the listeners (code showing a stored choice).
    void SetIsOnWithoutNotify(bool on);
    void Awake() override { UpdateVisuals(); }
    /// Again at start: code that made the widget outside a scene load set its parts after Awake.
    void Start() override { UpdateVisuals(); }

private:
    void UpdateVisuals();
    bool isOn_ = false;
};

/// Pointer routing for the frame loop's input hook.
class UIRouter {
public:
    /// Gives this frame's press/release to the topmost button, toggle, slider or scroll view under
    /// the pointer; a slider held follows the pointer every frame, and a scroll view its drag.
    static void RoutePointer();
    /// Unscaled time when the latest press began (a button clicked on its release may ask).
    static double pressStartedAt();
    /// The active widget object named `name` with a RectTransform, or nullptr (for `click NAME`).
    static GameObject* FindWidget(std::string_view name);
    /// Names of every active object that carries a RectTransform (for `dump`).
    static std::vector<std::string> ActiveWidgetNames();
};

} // namespace eng

#include "engine/ui/UiBuild.h"

namespace ui {

eng::GameObject& Widget(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size) {
    eng::GameObject& g = eng::GameObject::Create(std::move(name), &parent);
    auto& rt = g.AddComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = offset;
    rt.sizeDelta = size;
    return g;
}

eng::Image& Shape(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size,
                  std::string sprite, eng::Vec4 color) {
    auto& image = Widget(parent, std::move(name), anchor, offset, size).AddComponent<eng::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

eng::GameObject& Panel(eng::Transform& parent, std::string name, eng::Vec4 color) {
    eng::GameObject& g = eng::GameObject::Create(std::move(name), &parent);
    auto& rt = g.AddComponent<eng::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // With the anchors on opposite corners sizeDelta is added to the parent's size, so it must be
    // zero for an exact fill; the default of 100 would overhang.
    rt.sizeDelta = {0, 0};
    g.AddComponent<eng::Image>().color = color;
    return g;
}

eng::Text& Label(eng::Transform& parent, std::string name, std::string text, eng::Vec2 anchor, eng::Vec2 offset,
                 float fontSize, eng::Vec4 color) {
    // The box follows the font size: a size of 20 gives 240 x 28 pixels.
    eng::GameObject& g = Widget(parent, std::move(name), anchor, offset, {fontSize * 12.0f, fontSize * 1.4f});
    auto& t = g.AddComponent<eng::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.bestFit = true; // a longer translation shrinks instead of leaving its box
    return t;
}

eng::Button& ButtonWidget(eng::Transform& parent, std::string name, std::string caption, eng::Vec2 anchor,
                          eng::Vec2 offset, eng::Vec2 size, eng::Vec4 color) {
    eng::GameObject& g = Widget(parent, std::move(name), anchor, offset, size);
    g.AddComponent<eng::Image>().color = color;
    auto& b = g.AddComponent<eng::Button>();
    eng::Text& label = Label(g.transform(), "Caption", std::move(caption), {0.5f, 0.5f}, {0, 0}, size.y * 0.45f);
    // The caption's box is the button's face less its rounded ends, so a longer translation shrinks
    // (or wraps) inside the shape the player sees instead of running over its edge.
    label.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {size.x - kCaptionInset * 2.0f, size.y - 8.0f};
    label.minFontSize = 12.0f;
    return b;
}

} // namespace ui

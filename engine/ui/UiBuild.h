// Small helpers for builders that lay out widgets on the 720 x 1280 canvas (scenes, screens, ads).
#pragma once
#include <string>

#include "engine/ui/Widgets.h"

namespace ui {

/// A widget object under `parent` anchored at `anchor` (0..1 of the parent), offset and sized in pixels.
eng::GameObject& Widget(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size);
/// A widget drawn as a procedural sprite shape ("circle", "diamond", "round"; "" for a rectangle).
eng::Image& Shape(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size,
                  std::string sprite, eng::Vec4 color);
/// A widget that fills its parent.
eng::GameObject& Panel(eng::Transform& parent, std::string name, eng::Vec4 color);
eng::Text& Label(eng::Transform& parent, std::string name, std::string text, eng::Vec2 anchor, eng::Vec2 offset,
                 float fontSize, eng::Vec4 color = eng::Vec4(1));
/// How far a button's caption box keeps from each side of the button (canvas pixels).
inline constexpr float kCaptionInset = 14.0f;
/// A button with a centred caption whose box is the button less kCaptionInset at each side; the
/// caption shrinks to fit it (down to 12).
eng::Button& ButtonWidget(eng::Transform& parent, std::string name, std::string caption, eng::Vec2 anchor,
                          eng::Vec2 offset, eng::Vec2 size, eng::Vec4 color);

/// Clicking `button` calls `method` on `target` as long as `target` lives (none: nothing).
template <class T> void OnClick(eng::Button& button, T* target, void (T::*method)()) {
    button.AddListener([ref = eng::Ref<T>(target), method] {
        if (T* t = ref.Get()) (t->*method)();
    });
}
/// The same for a target that is surely there.
template <class T> void OnClick(eng::Button& button, T& target, void (T::*method)()) { OnClick(button, &target, method); }

} // namespace ui

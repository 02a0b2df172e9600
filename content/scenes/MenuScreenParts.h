// The parts the main menu's own screens share: the full-canvas screen that takes the main panel's
// place, the look of their buttons, the coin pill, the title and the back button.
#pragma once
#include <string>

#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"

class LocalizationScript;
class MenuScreen;
class UserInterface_Manager;
class _SoundManager;

namespace menuscreens {

/// What every screen builder needs from the menu.
struct MenuScreenContext {
    UserInterface_Manager* menu;
    _SoundManager* sound; // the button click
    eng::Transform* canvas;
    LocalizationScript* words = nullptr; // takes the labels that are its menu fields (MenuText)
};

/// A full-canvas screen, off until opened; presses on it go no further. It opens and closes
/// through its MenuScreen (returned), and the back key closes it.
MenuScreen& ScreenPanel(const MenuScreenContext& ctx, const char* name, eng::Vec4 color);
/// A rounded button that clicks, then acts; its caption shows `phrase` and shrinks to fit.
eng::Button& ScreenButton(const MenuScreenContext& ctx, eng::Transform& parent, const char* name, const char* phrase,
                          eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size, eng::Vec4 color, float fontSize);

/// A coin: a gold disc with a lighter face.
eng::Image& CoinIcon(eng::Transform& parent, const char* name, eng::Vec2 anchor, eng::Vec2 offset, float size);
/// The balance in a dark pill at the top right; returns its label (named `labelName`).
eng::Text& CoinPill(eng::Transform& screen, const char* labelName);
/// `label`, handed to the menu's LocalizationScript as its menu label `field` and showing that
/// field's phrase (LocalizationScript::Bind); only the phrase when the menu has no such script.
eng::Text& MenuText(const MenuScreenContext& ctx, eng::Ref<eng::Text> LocalizationScript::*field, eng::Text& label);
/// A title label across the top that shrinks to fit.
eng::Text& Title(eng::Transform& screen, const char* name, const char* phrase, float y, eng::Vec4 color);
/// "BACK" at the top left (named after the screen, "…Back"): the screen closes and the main panel comes back.
eng::Button& BackButton(const MenuScreenContext& ctx, MenuScreen& screen);

} // namespace menuscreens

// The parts the main menu's own screens share: the look of their buttons, the coin pill, the back
// button (and back key) that returns to the main panel, and the hook that opens a screen from it.
#pragma once
#include <string>

#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"

class LocalizationScript;
class UserInterface_Manager;
class _SoundManager;

namespace menuscreens {

inline constexpr eng::Vec4 kWhite{1, 1, 1, 1}, kGold{1.0f, 0.85f, 0.2f, 1}, kInk{0.16f, 0.22f, 0.14f, 1};
inline constexpr eng::Vec4 kGreen{0.30f, 0.72f, 0.30f, 1}, kOrange{0.96f, 0.58f, 0.18f, 1};
inline constexpr eng::Vec4 kSkyBlue{0.30f, 0.62f, 0.92f, 1}, kPink{0.93f, 0.42f, 0.62f, 1};
inline constexpr eng::Vec4 kGrey{0.55f, 0.55f, 0.55f, 1}, kCard{1.0f, 0.97f, 0.88f, 0.97f};

/// What every screen builder needs from the menu.
struct MenuScreenContext {
    UserInterface_Manager* menu;
    _SoundManager* sound; // the button click
    eng::Transform* canvas;
    LocalizationScript* words = nullptr; // takes the labels that are its menu fields (MenuText)
};

/// The upgrade store, the character screen, the statistics screen and the goals screen, each
/// hooked to the main panel's button of the same name under `mainPanel` ("Upgrades",
/// "Characters", "Statistics"; "Missions" and the "DailyChallenge" badge open the goals screen).
void BuildMenuScreens(const MenuScreenContext& ctx, eng::Transform& mainPanel);
/// True for the main panel's buttons that open one of those screens.
bool HasOwnScreen(std::string_view buttonName);

/// A full-canvas screen, off until opened; presses on it go no further. The back key closes it.
eng::GameObject& ScreenPanel(const MenuScreenContext& ctx, const char* name, eng::Vec4 color);
/// A rounded button that clicks, then acts; its caption shows `phrase` and shrinks to fit.
eng::Button& ScreenButton(const MenuScreenContext& ctx, eng::Transform& parent, const char* name, const char* phrase,
                          eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size, eng::Vec4 color, float fontSize);
/// The caption label of a ScreenButton.
eng::Text& Caption(eng::Button& button);
/// A buy button the balance does not reach: greyed, its price in red. Returns whether `price`
/// (negative: nothing to buy) is short of the balance.
bool ShowAfford(eng::Image& button, eng::Text* priceLabel, int64_t price, eng::Vec4 buyable, eng::Vec4 priceColor);
inline constexpr eng::Vec4 kShortPrice{1.0f, 0.55f, 0.52f, 1};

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
eng::Button& BackButton(const MenuScreenContext& ctx, eng::GameObject& screen);
/// Closes `screen` and shows the main panel.
void CloseScreen(UserInterface_Manager* menu, eng::GameObject& screen);
/// `opener` hides the main panel and opens `screen`.
void OpensScreen(const MenuScreenContext& ctx, eng::Button& opener, eng::GameObject& screen);

} // namespace menuscreens

// The main menu's own screens: the upgrade store, the characters, the statistics and the goals,
// each opened by its button on the main panel.
#pragma once
#include "content/scenes/MenuScreenParts.h"

namespace menuscreens {

/// The main panel's buttons that open a screen of their own.
struct MenuScreenOpeners {
    eng::Button& upgrades;
    eng::Button& characters;
    eng::Button& statistics;
    eng::Button& missions;       // the goals screen
    eng::Button& dailyChallenge; // the word of the day's badge: the goals screen too
};

/// Builds the four screens (off until opened) and hooks each to its openers.
void BuildMenuScreens(const MenuScreenContext& ctx, const MenuScreenOpeners& openers);

} // namespace menuscreens

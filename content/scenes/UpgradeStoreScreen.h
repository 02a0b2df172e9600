// The upgrade store screen of the main menu: the three powers with their level bars, durations,
// prices and buy buttons, the balance, and the not-enough-coins notice.
#pragma once
#include "content/scenes/MenuScreenParts.h"

/// Builds the screen (off until opened) and the always-on `_StoreManagers` it drives, which writes
/// a new profile's power durations at the menu's load, before any run. Returns the screen
/// ("UpgradeStore").
MenuScreen& BuildUpgradeStoreScreen(const menuscreens::MenuScreenContext& ctx);

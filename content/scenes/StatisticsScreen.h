// The statistics screen of the main menu: the six lifetime values, refreshed each time it opens.
#pragma once
#include "content/scenes/MenuScreenParts.h"

/// Builds the screen (off until opened) and the always-on `stats` whose labels it shows, which
/// creates the six statistics of a new profile when the menu loads. Returns the screen
/// ("StatisticsScreen").
MenuScreen& BuildStatisticsScreen(const menuscreens::MenuScreenContext& ctx);

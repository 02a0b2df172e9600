// The goals screen of the main menu: the word of the day, the objectives (the current one and the
// two after it) and the missions (the active one and the next, with their tick boxes), each as a
// card. The main panel's Missions button and its Daily Challenge badge open it.
#pragma once
#include "content/scenes/MenuScreenParts.h"

/// Builds the screen (off until opened) with what it shows: the daily word's manager, an
/// objectives manager reading the stored objectives, and a missions panel on a canvas of its own
/// that is up exactly while the screen is. Returns the screen ("GoalsScreen").
MenuScreen& BuildGoalsScreen(const menuscreens::MenuScreenContext& ctx);

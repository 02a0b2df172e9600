// The character and dress screen of the main menu: the characters on turntables in the meadow,
// arrows between them, each one's dress panel, and the main button (a price, or "START").
#pragma once
#include "content/scenes/MenuScreenParts.h"

/// Builds the screen (off until opened) with its `PlayerSelection`, and the 3D stage it shows
/// while open. `store` is the screen that opens when coins are short. Returns the screen
/// ("CharacterSelection") to open.
MenuScreen& BuildCharacterScreen(const menuscreens::MenuScreenContext& ctx, eng::GameObject& store);

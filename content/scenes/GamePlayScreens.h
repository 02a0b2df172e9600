// The interruptions of a run in "Game Play": the HUD's pause button, the pause menu, the save-me
// panel and the game-over screen with its 3D score stage. Laid out on the 720 x 1280 portrait
// canvas; every text a player reads on a screen is in that screen's one table in the .cpp.
#pragma once
#include "engine/base/Math.h"
#include "engine/object/GameObject.h"

class GameManager;
class GamePlayGUI;
class GamePlayLocaltext;
class PauseScreenScript;

namespace eng {
class Button;
}

namespace screens {

/// A button that clicks (the button sound) as it is pressed, before what it does: a restart
/// replaces the scene, and the click must already be playing by then. Rounded; the caption is the
/// phrase `caption` in the player's language ("" for none), its size follows the button's height
/// unless `captionSize` gives one.
eng::Button& ClickingButton(eng::Transform& parent, const char* name, const char* caption, eng::Vec2 anchor,
                            eng::Vec2 offset, eng::Vec2 size, eng::Vec4 color, float captionSize = 0.0f);

/// The object that carries PauseScreenScript. Made before the HUD's canvas, so its start step (HUD
/// shown) runs before the HUD's own (HUD hidden until the first touch).
PauseScreenScript& BuildPauseScript();

/// Pause button on the HUD, the pause menu, the save-me panel and the game-over screen, under the
/// HUD canvas `canvas`, wired to `gui`, `gm` and `pause`; the ten labels the scene publishes for
/// LocalizationScript go to `texts`.
void BuildGamePlayScreens(eng::Transform& canvas, GamePlayGUI& gui, GameManager& gm, PauseScreenScript& pause,
                          GamePlayLocaltext& texts);

} // namespace screens

// The game's build list of scenes: the splash (position 0, where the app starts), "Game Play" (1)
// and "Main Menu" (2).
#pragma once
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/SplashScene.h"
#include "engine/object/Scene.h"

/// Registers every scene in build order.
void RegisterScenes();
/// Builds the run scene: track, runner, camera, run director, input, profile, sound and HUD.
void BuildGamePlayScene(eng::Scene& scene);

// The game's build list of scenes. Until the splash and the menus exist, "Game Play" is first.
#pragma once
#include "engine/object/Scene.h"

/// Registers every scene in build order.
void RegisterScenes();
/// Builds the run scene: track, runner, camera, run director, input, profile, sound and HUD.
void BuildGamePlayScene(eng::Scene& scene);

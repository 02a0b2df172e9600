// The splash scene: the title over a meadow while the progress bar fills, then "Main Menu".
#pragma once
#include "engine/object/Scene.h"

/// Name of the splash scene in the build list (position 0).
inline constexpr const char* kSplashSceneName = "Splash";
/// Builds the splash scene: camera, title canvas, progress bar, SplashScript and AndroidScript.
void BuildSplashScene(eng::Scene& scene);

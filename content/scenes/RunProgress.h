// RunProgress: the progress pieces of "Game Play": the objective chain (its three lines shown with
// the tap-to-start hint), the missions panel (shown with the game-over screen), the run's mission
// counter, the daily word's manager with its drop-in letter row, and the letter placer.
#pragma once
#include "engine/object/Transform.h"

class GamePlayGUI;

/// Builds them under the HUD canvas `canvas` of `gui`. Call once from the run scene's builder,
/// after the HUD is built.
void BuildRunProgress(GamePlayGUI& gui, eng::Transform& canvas);

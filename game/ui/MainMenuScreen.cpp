/*
 * Starts a run by asking the scene manager for its scene.
 */
#include "game/ui/MainMenuScreen.h"

#include "engine/object/SceneManager.h"

void MainMenuScreen::PlayButtonClicked() { eng::SceneManager::LoadScene("Game Play"); }

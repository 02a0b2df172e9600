/*
 * Polls the back key each frame and quits on the frame it goes down.
 */
#include "game/ui/AndroidScript.h"

#include "engine/input/Input.h"
#include "engine/services/App.h"

void AndroidScript::Update() {
    if (eng::Input::GetKeyDown(eng::Key::Back)) eng::App::Quit();
}

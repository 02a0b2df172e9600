// The game's own scene loaded for a render test: statics as a fresh process has them, no sound,
// the scenes registered and `name` loaded now. Suites that draw a whole scene start from it.
#pragma once
#include <string_view>

#include "content/scenes/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/object/SceneManager.h"
#include "game/core/GameStatics.h"

inline void LoadSceneToDraw(std::string_view name) {
    ResetGameStatics();
    eng::Audio::UseBackend(nullptr);
    RegisterScenes();
    eng::SceneManager::LoadSceneNow(name);
}

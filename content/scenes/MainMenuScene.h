// "Main Menu": the menu panels over a living meadow with the selected character.
#pragma once
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

/// Builds the main menu: the meadow backdrop, the menu canvas and its managers.
void BuildMainMenuScene(eng::Scene& scene);

/// The menu's meadow: camera, ground, trees, hills, clouds and props that move. Returns one
/// display model per character (all off), each with its "idle" and "wave" clips and a collider
/// that a tap on it reaches: she waves, after `tapSound` (may be null) clicks.
std::vector<eng::GameObject*> BuildMainMenuBackdrop(eng::AudioSource* tapSound);

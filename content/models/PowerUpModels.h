// PowerUpModels: the five power-up pick-ups of the track and the looks the runner wears while a
// power runs. A pick-up is bright, bobs and sways, carries its tag and a trigger volume, and a
// "Clean Up" child that destroys it once the camera has passed. Each template is modelled for the
// pose the track places it in, so all of them stand upright and face the runner.
#pragma once
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Prefab.h"

// Pick-ups, by the template names the track poses them by.
const eng::Prefab& MagnetPowerUpTemplate();    ///< "magnet", tag "MagnetPower"
const eng::Prefab& ButterflyPowerUpTemplate(); ///< "butterfly", tag "JatPackPower"
const eng::Prefab& BoosterPowerUpTemplate();   ///< "2x booster", tag "BoostPower"
const eng::Prefab& BoomStickPowerUpTemplate(); ///< "boomstick", tag "BoomStick"
const eng::Prefab& UnicornPowerUpTemplate();   ///< "unicorn", tag "Unicorn"
/// The five above, in that order.
std::vector<const eng::Prefab*> PowerUpTemplates();

// The runner's looks; each fills an (empty, switched-off) object the runner holds at its place.
/// A red horseshoe magnet floating over the runner's head.
void BuildRunnerMagnet(eng::GameObject& holder);
/// Butterfly wings on the runner's back, flapping.
void BuildButterflyWings(eng::GameObject& holder);
/// A magic broomstick under the runner, star first.
void BuildBoomStick(eng::GameObject& holder);
/// A unicorn the runner sits on; its back meets the runner's skirt, whose legs hide while riding.
void BuildUnicorn(eng::GameObject& holder);

// RunnerReach: the volume that travels ahead of the runner and wakes the props it reaches (plants
// grow, nuts drop). Part of the "Game Play" scene build.
#pragma once
#include "engine/object/GameObject.h"

/// Gives `runner` its "Grower" volume. Call once from the scene builder, after the runner exists.
void BuildRunnerReach(eng::GameObject& runner);

// The runner's clips, played by name: "run_new", "magnet_run_new", "flying_new", "jump_new",
// "roll_new_2", "die_new". Each poses the model's named limbs ("ArmL", "ArmR", "LegL", "LegR",
// "Body", "Head") procedurally from the clip time.
#pragma once
#include <vector>

#include "engine/anim/Animation.h"

std::vector<eng::AnimationClipPtr> RunnerClips();
/// Turns the limb named `name` (a child or grandchild of `root`) to `eulerDeg`, as the clips do.
void PoseLimb(eng::GameObject& root, const char* name, eng::Vec3 eulerDeg);

// RunnerModel: the meshes of the two selectable runners, a girl with pigtails and a fairy with a
// bun, each in six dresses. The character object already holds the limb objects the run clips pose
// ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR"); the meshes go on children of those, the limbs'
// meshes hanging below the shoulder and hip so that turning a limb swings it. Faces +z, ~7 tall.
#pragma once
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/render/Render.h"

/// Number of dresses each character has; character c wears dresses 6c .. 6c + 5.
inline constexpr int kDressesPerCharacter = 6;

/// The (top, skirt) materials of `dress`. A dress outside the character's own range is taken
/// modulo six within it, so a damaged selection still shows one of the character's dresses.
std::pair<eng::MaterialPtr, eng::MaterialPtr> DressMaterials(int characterIndex, int dress);

/// Adds the limb objects the run clips pose ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR") to
/// an empty character object, at their standing places.
void AddRunnerLimbs(eng::GameObject& character);

/// Gives `character` (with its limb children) the meshes of character 0 (girl) or 1 (fairy)
/// in `dress`, and a ground shadow. Building again replaces the earlier meshes. Missing limbs are
/// skipped.
void BuildRunnerCharacter(eng::GameObject& character, int characterIndex, int dress);

/// Puts another dress on a character built by BuildRunnerCharacter.
void ApplyDress(eng::GameObject& character, int characterIndex, int dress);

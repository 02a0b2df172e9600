// RunnerModel: the meshes of the two selectable runners, a girl with pigtails and a fairy with a
// bun, each in six dresses. The character object already holds the limb objects the run clips pose
// ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR"); the meshes go on children of those, the limbs'
// meshes hanging below the shoulder and hip so that turning a limb swings it. Faces +z, ~7 tall.
//
// A dress is a pair of textures put on the character's two shared dress materials: every model of
// a character (the menu's, the character screen's, the run's) draws its top and skirt with the
// same two materials, so a dress put on once shows everywhere until the process ends.
#pragma once
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/render/Render.h"
#include "game/profile/dress_materials.h"
#include "game/profile/dresses.h"

/// Number of dresses each character has; character c wears dresses 6c .. 6c + 5.
inline constexpr int kDressesPerCharacter = 6;
/// Characters and dresses in all.
inline constexpr int kRunnerCharacters = 2;
inline constexpr int kDressCount = kRunnerCharacters * kDressesPerCharacter;

/// The character's dress materials (top, skirt), shared by all its models; made on first use
/// wearing the character's first dress.
std::pair<eng::MaterialPtr, eng::MaterialPtr> DressMaterials(int characterIndex);
/// The same as the character screen holds them (entry 0 the top, entry 1 the skirt).
dress_materials CharacterDressMaterials(int characterIndex);
/// The two textures (top, skirt) of `dress` (0 .. kDressCount - 1; others are taken modulo).
dresses DressTextures(int dress);
/// The dress `characterIndex`'s materials show now (its first dress when they show none of its own).
int WornDress(int characterIndex);

/// Adds the limb objects the run clips pose ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR") to
/// an empty character object, at their standing places.
void AddRunnerLimbs(eng::GameObject& character);

/// Gives `character` (with its limb children) the meshes of character 0 (girl) or 1 (fairy)
/// in whatever dress the character's materials wear, and a ground shadow. Building again replaces
/// the earlier meshes. Missing limbs are skipped.
void BuildRunnerCharacter(eng::GameObject& character, int characterIndex);
/// The same, after putting `dress` on the character (on all its models).
void BuildRunnerCharacter(eng::GameObject& character, int characterIndex, int dress);

/// Puts `dress` (taken within the character's own six) on every model of the character.
void ApplyDress(int characterIndex, int dress);
/// Gives `holder` the component that puts each character's last-chosen dress on again at the
/// scene's start (WearsChosenDresses), with every dress and every character's dress materials.
void WearChosenDressesAtStart(eng::GameObject& holder);

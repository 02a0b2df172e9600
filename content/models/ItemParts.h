// ItemParts: what every pooled track item has besides its looks: its tag and layer, a trigger
// box sized to the model, and the clean-up child that hands it back to its pool once passed.
#pragma once
#include <string>

#include "engine/object/GameObject.h"

namespace model {

/// Collision layer of everything that ends a run.
inline constexpr int kHazardLayer = 12;
/// Collision layer of the platforms the runner stands on.
inline constexpr int kPlatformLayer = 11;
/// Collision layer of the runner and the volumes it carries.
inline constexpr int kRunnerLayer = 10;

/// Tags `root`, gives it a trigger box of `size` centred at `center` (item space, feet at y = 0),
/// a ground shadow of `shadow` radius (0 for none) and a "Clean Up" child carrying DestroyObstacle
/// at the back of the box, the end the camera passes last. Returns the "Model" node the looks go
/// under.
eng::GameObject& PooledItem(eng::GameObject& root, const std::string& tag, int layer, eng::Vec3 size, eng::Vec3 center,
                            float shadow);

/// Moves the "Clean Up" child of `root` to item-space depth `z`: for looks that reach past the
/// back of the trigger box, and for items the pool turns round (their far end is at -z here).
void FarEnd(eng::GameObject& root, float z);

/// Two "Side Collider" volumes on the flanks of a tall item of half width `halfWidth` and depth
/// `depth`: a runner steering into its side is sent back to its lane, one running into its front
/// meets the item itself first.
void SideColliders(eng::GameObject& root, float halfWidth, float height, float depth);

} // namespace model

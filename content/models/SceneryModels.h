// SceneryModels: the decoration beside the track and on the horizon. Looks only: no colliders,
// no components but renderers. Every piece stands with its foot at `pos` (parent space).
#pragma once
#include "engine/object/GameObject.h"

namespace scenery {

/// A repeatable value in [0, 1) from two integers, for hand-placed scenery that should not look
/// hand-placed. Content layout only; game randomness comes from eng::Random.
float Hash01(int a, int b);

/// A round-crowned tree; kind 0 apple, 1 blossom, 2 orange.
void FruitTree(eng::GameObject& parent, eng::Vec3 pos, float scale, int kind);
/// A tall pine of stacked cones.
void Pine(eng::GameObject& parent, eng::Vec3 pos, float scale);
void Bush(eng::GameObject& parent, eng::Vec3 pos, float scale);
/// A handful of flowers; colour 0..4 (pink, yellow, white, violet, red).
void FlowerClump(eng::GameObject& parent, eng::Vec3 pos, int colour);
/// A grassy dome of `size` (width, height, depth), half sunk into the ground.
void Hill(eng::GameObject& parent, eng::Vec3 pos, eng::Vec3 size);
/// A white picket fence along z at `x`, from z0 to z1.
void Fence(eng::GameObject& parent, float x, float z0, float z1);
void Pond(eng::GameObject& parent, eng::Vec3 pos, eng::Vec2 size);
void Barn(eng::GameObject& parent, eng::Vec3 pos, float yawDeg);
void HayBale(eng::GameObject& parent, eng::Vec3 pos);
void Rock(eng::GameObject& parent, eng::Vec3 pos, float scale);
/// A small spotted toadstool (decoration, not the mushroom hazard).
void Toadstool(eng::GameObject& parent, eng::Vec3 pos, float scale);
/// A puffy cloud floating at `pos`.
void Cloud(eng::GameObject& parent, eng::Vec3 pos, float scale);

} // namespace scenery

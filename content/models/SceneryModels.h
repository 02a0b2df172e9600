// SceneryModels: the decoration beside the track and on the horizon. The plain pieces are looks
// only; the living props at the end carry the components that move them. Every piece stands with
// its foot at `pos` (parent space).
#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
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

// Living props (SceneryProps.cpp): scenery that moves by itself. None of them reaches a lane.
namespace scenery {

/// A wooden mallet on a post at `pos`, resting along +z and swinging `swingDeg` about the
/// vertical (positive towards +x), on the hazard layer.
void Hammer(eng::GameObject& parent, eng::Vec3 pos, float swingDeg);
/// A windmill whose sails turn at the physics rate; it faces -z (the runner).
void Windmill(eng::GameObject& parent, eng::Vec3 pos);
/// A pinwheel flower on a stick, spinning about its own forward axis.
void Pinwheel(eng::GameObject& parent, eng::Vec3 pos, int colour, bool inverse);
/// A butterfly fluttering to and fro along a slanted line.
void Butterfly(eng::GameObject& parent, eng::Vec3 pos, float angleDeg, int colour);
/// A firefly that drifts up and down and blinks out at its turns.
void Firefly(eng::GameObject& parent, eng::Vec3 pos, float angleDeg);
/// Three balloons on strings, bobbing between `pos`'s height and `topY` (world height).
void BalloonBunch(eng::GameObject& parent, eng::Vec3 pos, float topY, float period);
/// A toadstool whose cap swells and settles for ever.
void PulsingToadstool(eng::GameObject& parent, eng::Vec3 pos, float scale, float delay);
/// A bed of tall flowers that waits in the ground until the runner's "Grower" reaches it.
void GrowingFlower(eng::GameObject& parent, eng::Vec3 pos, int colour);
/// A rainbow high in the sky that rises while the track makes it visible (see rainbow).
void SkyRainbow(eng::GameObject& parent, eng::Vec3 pos);
/// A rocky cave over the whole path from z0 to z1, its inside a volume tagged "InCave".
void Cave(eng::GameObject& parent, float z0, float z1);
/// A toy train of wagons parked along z at `pos`, for the rows a platform reshuffles.
eng::GameObject& ToyTrain(eng::GameObject& parent, eng::Vec3 pos, int colour);
/// A seed puff that swells when the runner's "CoinCollector" passes over it and comes back small.
void SeedPuff(eng::GameObject& parent, eng::Vec3 pos);
/// A cloud that drifts along +x on the wind at `speed` units a second; its DriftHome puts it back.
void DriftingCloud(eng::GameObject& parent, eng::Vec3 pos, float scale, float speed);

} // namespace scenery

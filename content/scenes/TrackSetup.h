// TrackSetup: the track part of the "Game Play" scene: the item pools (OBJECT_POOLS) under
// "ObjectPoolingManager", the platform ring's "PlatformManager" and the power-up flag holder. The
// horizon (far hills, clouds) comes with the platforms, so it travels with the ring.
#pragma once
#include "engine/object/Scene.h"

/// Creates the track objects in the active scene. Call from the scene builder, once.
void BuildTrack(eng::Scene& scene);

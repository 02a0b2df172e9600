// RunCollisions: the part of "Game Play" that makes the track dangerous: the runner's collision
// dispatch, with the sounds of its hits, and the blocks of lane items laid on every platform.
#pragma once
#include <string>

#include "engine/object/Scene.h"

/// Wires the dispatch onto the runner and the block manager onto the platform ring. Call from the
/// scene builder once the runner, the ring and the sound manager are made.
void BuildRunCollisions(eng::Scene& scene);

/// Makes the "BlockManager" object with the blocks of the file at `path` and has every platform
/// placement lay one. A file that cannot be used is reported in one log line and the track is laid
/// without blocks. Needs the "PlatformManager" object.
void BuildBlockManager(const std::string& path);

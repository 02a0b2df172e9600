// TrackModels: the platform templates of the endless track and the scenery they carry. A platform
// is 200 long in +z from its origin: a meadow with a three-lane path (lanes at x = -8, 0, 8), a
// solid ground whose top is at y = 0, "Spwan Point" and the recycle marker at its far end.
#pragma once
#include "engine/object/Prefab.h"

/// Number of platform templates.
inline constexpr int kPlatformTemplateCount = 4;
/// Length of every platform along z.
inline constexpr float kPlatformLength = 200.0f;

/// Platform template `i` (0 .. kPlatformTemplateCount - 1); each has its own side scenery.
/// Throws std::out_of_range for any other index.
const eng::Prefab& PlatformTemplate(int i);

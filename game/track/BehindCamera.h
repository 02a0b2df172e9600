// The depth test shared by the track's clean-up markers: has the main camera passed this point?
#pragma once
#include "engine/object/Transform.h"

namespace track {

/// True when `t`'s world z is strictly less than that of the active object tagged "MainCamera";
/// false when there is no such object (nothing can be behind a camera that does not exist), which
/// is logged as "main camera not found" at most once a second of game time per track.
bool IsBehindMainCamera(const eng::Transform& t);

} // namespace track

// Whether the runner is riding the unicorn now: the props that react to the runner's reach hold
// still during the ride. No runner in the scene counts as no ride.
#pragma once

namespace track {
bool RidingUnicorn();
} // namespace track

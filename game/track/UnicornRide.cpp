/*
 * Looks up the runner and its unicorn afresh on each call and reports a ride only while the
 * unicorn is active.
 */
#include "game/track/UnicornRide.h"

#include "game/core/PlayerScript.h"

namespace track {
bool RidingUnicorn() {
    const PlayerScript* runner = PlayerScript::instance.Get();
    if (!runner) return false;
    const eng::GameObject* unicorn = runner->unicorn.Get();
    return unicorn && unicorn->activeInHierarchy();
}
} // namespace track

// BlobShadow: a soft dark disc on the ground under an object. Cheaper and steadier than real shadow
// maps on phones, and it shows where a jumping or flying runner will land.
#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Roster.h"

namespace eng {

/// Read by the window's renderer every frame while the component is enabled on an active object;
/// the disc lies on the ground plane (y = 0) under the object's world position, whatever its height.
class BlobShadow : public Behaviour {
public:
    BlobShadow() { ListIn(List()); }
    /// The enabled shadows on active objects, in scene order.
    static const eng::Roster& Enabled() { return List(); }

    /// Radius of the disc in world units.
    float radius = 2.0f;
    /// Darkness at the disc's centre (0 invisible, 1 black), before it fades with the object's height.
    float opacity = 0.45f;

private:
    // Never freed: objects still alive when the process ends leave it as they go.
    static eng::Roster& List() {
        static auto* roster = new eng::Roster;
        return *roster;
    }
};

} // namespace eng

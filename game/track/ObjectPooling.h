// ObjectPooling: one pool of track items. Members are copies of the templates, made in template
// order only when no member is free, and kept for the pool's whole life unless other code destroys
// them; whoever switches a member off hands it back. The pool itself never moves, switches off or
// destroys a member.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Prefab.h"

class ObjectPooling : public eng::Behaviour {
public:
    /// Templates, copied in turn; set by the scene, at least one.
    std::vector<const eng::Prefab*> objectToPool;
    /// Every live member, oldest first. A member destroyed elsewhere is dropped by the next scan
    /// that meets it.
    std::vector<eng::Ref<eng::GameObject>> objectArrayList;
    /// Template to copy next.
    int32_t index = 0;

    /// The earliest-made member whose own flag is off, returned as it was left; otherwise a new
    /// member at the world origin with its template's active state, as a child of this object.
    /// Never a destroyed member: each one met is dropped from the list with one warning line.
    /// Throws when the pool has no template to copy.
    eng::Ref<eng::GameObject> GetObject();
};

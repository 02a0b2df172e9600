// ObjectPooling: one pool of track items. Members are copies of the templates, made in template
// order, and kept for the pool's whole life unless other code destroys them; whoever switches a
// member off hands it back. The run scene makes, while it loads, as many members as its blocks can
// ever have out at once (Reserve), so a run makes no member of its own; past that, a member is made
// only when no member is free. The pool itself never moves or destroys a member, and switches off
// only the members it makes in advance.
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

    /// Makes members, in template order, until the pool holds `count`. Each waits switched off at
    /// the world origin, as a handed-back member does, its components not yet awake: they wake,
    /// as a member made on demand would, when a taker first switches it on, by then where it is
    /// placed. Call while the scene loads (it builds whole models).
    void Reserve(size_t count);

private:
    /// The template at `index`, which then moves on to the next. Throws when there is none.
    const eng::Prefab& NextTemplate();
};

// FloatingOrigin: carries the whole world back toward the origin. Single-precision positions hold
// fewer digits the farther they are from 0, so a world that only ever travels one way slowly loses
// the small steps it is made of; shifting everything by one offset at a quiet moment keeps the
// numbers small while nothing moves relative to anything else.
//
// What Shift(offset) moves, all by the same world offset:
//  - every root object of the active and the persistent scene, switched on or off;
//  - for a root carrying OriginGroup, not the root itself but its children (and so on down through
//    nested groups): a group whose members are placed in world space, such as a pool, would
//    otherwise drift ever farther out and take its members' precision with it;
//  - the sweep start of every CharacterController, so the next physics step sweeps only the
//    controller's own movement: no trigger between its old and its new coordinates fires;
//  - the start and target of every move tween in world space, and of every move tween in local
//    space on an object the shift moved itself (a root, or a child of a group).
// Everything else that holds a world position by value (a spawn point, a remembered target) is its
// owner's to adjust; the code that decides when to shift knows which those are. Choosing offsets
// that are powers of two keeps the positions of the nearby world exact across the shift.
#pragma once
#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"

namespace eng {

/// Marks a grouping object that stays where it is when the origin shifts; its children are shifted
/// instead. For containers whose own place means nothing (pools, folders of placed objects).
class OriginGroup final : public Behaviour {};

class FloatingOrigin {
public:
    /// Moves the world by `offset` as described above. Call between physics steps (any frame hook
    /// or timed call); safe to call from inside a timed call or a routine.
    static void Shift(const Vec3& offset);
};

} // namespace eng

// Tweens: move, rotate or scale one object toward a target over a time, after a delay, in scaled
// time. The frame loop steps every tween once per frame, after routines and before LateUpdate, so a
// LateUpdate sees this frame's tweened pose and may still adjust the axes a tween does not own.
//
// Rules worth knowing:
//  - Start values are read when the tween begins moving (at the end of its delay), not when it is
//    started, so a tween prepared and started early still moves from wherever the object is then.
//  - A tween writes only the axes in its mask. A move or scale reads the other axes afresh every step,
//    so other code may keep moving them. A rotation works on Euler angles (degrees) per axis, from the
//    angles read at its beginning toward the target, the shorter way round on each axis (a target of
//    -12 from a start of 15 turns 27 degrees, not 333); axes outside the mask keep their start angles
//    while it runs.
//  - Starting a tween with a name on an object replaces (stops, without its completion call) the
//    running tween of that name on that object. An empty name never replaces anything.
//  - Loop restarts from the start value after each `time`; PingPong goes there and back forever.
//    Neither ever completes, so their completion call never runs.
//  - A tween whose object is destroyed ends silently. A tween on a switched-off object keeps running:
//    it is a pure transform animation, and the pose is right when the object comes back.
//  - A zero or negative `time` jumps to the target at the end of the delay and completes (also for
//    looping tweens, which would otherwise repeat a zero-length cycle without end).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/object/CallName.h"
#include "engine/object/Object.h"

namespace eng {

class Behaviour;
class GameObject;

/// What a tween drives: position, rotation (Euler degrees) or local scale.
enum class TweenKind : uint8_t { Move, Rotate, Scale };
/// None completes once; Loop restarts from the start value; PingPong goes there and back forever.
enum class TweenLoop : uint8_t { None, Loop, PingPong };
/// Whether position and rotation are read and written in the parent's space or the world's.
enum class TweenSpace : uint8_t { Local, World };
/// The shape of the progress curve (see EaseValue).
enum class Ease : uint8_t { Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseOutBounce, EaseOutBack };

/// Axis mask bits for TweenParams::axes.
enum class Axis : uint8_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
/// Combines axis bits (Axis::X | Axis::Z).
constexpr Axis operator|(Axis a, Axis b) { return static_cast<Axis>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b)); }
/// True when `mask` holds the single axis bit of `a`.
constexpr bool HasAxis(Axis mask, Axis a) { return (static_cast<uint8_t>(mask) & static_cast<uint8_t>(a)) != 0; }

/// Eased progress for a linear progress `t` (clamped to 0..1); 0 at 0 and exactly 1 at 1 for every easing.
float EaseValue(Ease ease, float t);

/// A method called by name (Behaviour::CallByName) when a tween completes. Empty when `method` is.
struct TweenCallback {
    /// The component to call; a destroyed one is skipped silently.
    Ref<Behaviour> target;
    /// An exposed method name of `target`.
    CallName<> method;
};

/// Everything a tween needs, as a value that can be prepared once and started any number of times.
struct TweenParams {
    /// Move, rotate or scale.
    TweenKind kind = TweenKind::Move;
    /// Target position, Euler angles (degrees) or local scale; only the axes in `axes` are used.
    Vec3 to{0.0f};
    /// The axes the tween writes; the others are left alone.
    Axis axes = Axis::All;
    /// Seconds of scaled time from start value to target (per cycle when looping).
    float time = 1.0f;
    /// Seconds of scaled time before the start value is read and motion begins.
    float delay = 0.0f;
    /// Once, looping or there and back.
    TweenLoop loop = TweenLoop::None;
    /// Ease-out quadratic unless set.
    Ease ease = Ease::EaseOutQuad;
    /// Local or world position / rotation. Scale is always the local scale.
    TweenSpace space = TweenSpace::World;
    /// Id per object: starting another tween of this name on the object replaces the running one.
    std::string name;
    /// Called once when a non-looping tween reaches its target (not when it is stopped or replaced).
    TweenCallback onComplete;

    /// A move to `to` (other fields at their defaults; adjust them afterwards).
    static TweenParams MoveTo(const Vec3& to, float time, Axis axes = Axis::All);
    /// A rotation to Euler angles in degrees, each masked axis the shorter way round.
    static TweenParams RotateTo(const Vec3& eulerDegrees, float time, Axis axes = Axis::All);
    /// A change of the local scale to `to`.
    static TweenParams ScaleTo(const Vec3& to, float time, Axis axes = Axis::All);
};

/// Identifies one started tween; stays valid (reads as not running) after it ends.
struct TweenHandle {
    /// 0 for "no tween".
    uint64_t id = 0;
    /// True when the handle was issued by Start (it may have ended since).
    explicit operator bool() const { return id != 0; }
};

/// The tween registry, stepped by the frame loop.
class Tweens {
public:
    /// Starts `params` on `obj` (any time, also from a tween's completion call; a tween started
    /// during Step takes its first step in the next frame). Returns an empty handle for a dead object.
    static TweenHandle Start(GameObject& obj, const TweenParams& params);
    /// Stops the tween named `name` on `obj` where it stands, without its completion call.
    static void Stop(GameObject& obj, std::string_view name);
    /// Stops the tween of `handle` where it stands; nothing when it has already ended.
    static void Stop(TweenHandle handle);
    /// Stops every tween on `obj`.
    static void StopAll(GameObject& obj);
    /// True while the tween named `name` on `obj` waits out its delay or moves.
    static bool IsRunning(const GameObject& obj, std::string_view name);
    /// True while the tween of `handle` waits out its delay or moves.
    static bool IsRunning(TweenHandle handle);
    /// Number of tweens waiting or moving (any object).
    static size_t Count();

    /// Advances every tween by Time::deltaTime() (frame loop, between routines and LateUpdate).
    static void Step();
    /// Drops every tween (tests, as at process start).
    static void Reset();

    /// The world was carried by `worldOffset` (see FloatingOrigin): world-space moves shift their
    /// start and target by it, local-space moves by what `localShiftOf` says their object's own
    /// local position received (zero for objects that rode along with a parent).
    static void ShiftPositions(const Vec3& worldOffset, const std::function<Vec3(const GameObject&)>& localShiftOf);
};

} // namespace eng

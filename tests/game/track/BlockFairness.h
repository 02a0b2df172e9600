// The fairness checker: can a runner get through a block, whatever lane it is in when the block
// begins? It searches over what a player can do (stay, left, right, jump, roll), frame by frame,
// with a model of the runner whose values are measured on the real one, against the trigger
// volumes of the real item templates and the death rules of the collision dispatch.
//
// The model is strict where the game is subtle: an overlap must be safe in the pose of every
// frame it lasts (not only the frame it begins), a flank volume of a tall item is never touched,
// a roll counts as over whenever a jump, a bounce or a lane change might end it, and every volume
// is grown by one frame of travel because the physics samples the runner at its own rate. A block
// it passes is therefore passable in the game; one it refuses may, rarely, be passable by a hair.
//
// Blocks are checked one at a time. A block begins at its origin with the runner settled (on the
// ground, not rolling, on a lane's centre line) in any lane, and must let it settle again by the
// next block's origin, one platform further; nothing of a block may reach past that point. With
// that, any sequence of blocks is passable.
//
// A row of coins is fair when it holds no coin inside a hazard and a runner can take every coin
// of it and still get through: the same search, keeping only the runners that have taken every
// coin they have passed. A row no runner can take whole without dying is a lure.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/Bounds.h"
#include "game/track/BlockLibrary.h"
#include "game/track/ItemType.h"

namespace fairness {

/// How the runner moves. Every value is read from the running game (see MeasureRunner).
struct Moves {
    float dt = 0.0f;               ///< frame time the model steps with
    std::array<float, 3> lanes{};  ///< lane centre x
    float laneSpeed = 0.0f;        ///< sideways speed toward the lane
    float jumpSpeed = 0.0f;        ///< upward speed of a jump or a bounce
    float gravity = 0.0f;          ///< normal fall acceleration
    float fastFallGravity = 0.0f;  ///< after a roll in the air
    float fallLimit = 0.0f;        ///< the lowest vertical speed (negative)
    float ceiling = 0.0f;          ///< the flight height
    float groundY = 0.0f;          ///< the runner's y when it runs on a platform
    float runSpeed = 0.0f;         ///< forward speed of a plain run
    float boostedSpeed = 0.0f;     ///< forward speed in flight and on the unicorn
    int32_t rollFrames = 0;        ///< frames a roll keeps the runner rolling
    int32_t laneRollFrames = 0;    ///< frames a roll lasts after a lane change cuts it
    eng::Vec3 boxMin{0.0f};        ///< the runner's collision box around its position
    eng::Vec3 boxMax{0.0f};
    float rowGap = 0.0f;           ///< block origin to row 0
    float rowLength = 0.0f;        ///< one row to the next
    float blockLength = 0.0f;      ///< one block's origin to the next (a platform's length)
};

/// What the runner is doing, which decides what kills it and how fast it goes.
enum class Mode {
    Run,     ///< on foot at the start speed: jumps, rolls, mushroom bounces
    Unicorn, ///< on foot at the boosted speed; mushrooms are ignored
    Flight,  ///< at the ceiling at the boosted speed; only stairways kill, only lane changes
};
const char* ModeName(Mode mode);

/// One trigger volume of an item standing at the origin.
struct Volume {
    std::string tag;
    eng::Bounds box;
};
/// Every volume a cell of each kind may come out with (all the templates of all its pools).
using Shapes = std::array<std::vector<Volume>, kItemTypeNames.size()>;

/// The trigger volume of a pick-up standing at the origin, over all the coin and gem looks: the
/// widest to find coins inside hazards, the narrowest to judge whether a runner takes one.
struct Pickup {
    eng::Bounds widest;
    eng::Bounds narrowest;
};

/// The outcome of a check; `why` names the block, the lane and the row when it fails.
struct Verdict {
    bool passable = false;
    std::string why;
    /// With a row of coins that no runner takes whole and gets through: a runner can take it whole
    /// (or touch a coin inside a hazard) but then cannot get through. Otherwise the row is merely
    /// out of reach, which costs coins, not the run.
    bool lure = false;
};

class Checker {
public:
    Checker(Moves moves, Shapes shapes, Pickup pickup = {})
        : moves_(std::move(moves)), shapes_(std::move(shapes)), pickup_(pickup) {}

    /// From every lane, settled at the block's origin.
    Verdict Check(const BlockData& block, Mode mode) const;
    /// From `lane`, settled `z` units past the block's origin. With `coins` (block space, at most
    /// 16), only the runners that take every one of them count.
    Verdict CheckFrom(const BlockData& block, Mode mode, int lane, float z, std::span<const eng::Vec3> coins = {}) const;
    /// A row of pick-ups standing at `coins` (block space): passable when none is inside a hazard
    /// and a runner takes them all and gets through, from some lane settled at the block's origin
    /// (or from `lane`, settled `z` past it).
    Verdict CheckRow(const BlockData& block, Mode mode, std::span<const eng::Vec3> coins, int lane = -1, float z = 0.0f) const;

    const Moves& moves() const { return moves_; }

private:
    Moves moves_;
    Shapes shapes_;
    Pickup pickup_;
};

// The model's frame step, exposed so a test can hold it against the real runner.
/// One player action, taken at the start of a frame.
enum class Action : uint8_t { None, Left, Right, Jump, Roll, Bounce };
/// The modelled runner after a frame.
struct Runner {
    float x = 0.0f, y = 0.0f, vy = 0.0f;
    float px = 0.0f, py = 0.0f; ///< where the previous frame left it
    int8_t lane = 1;
    bool grounded = true, pGrounded = true;
    bool rolling = false, pRolling = false;
    bool fastFall = false, airborne = false, justJumped = false, bounce = false;
    int16_t rollLeft = 0;
    uint8_t since = 255;     ///< frames since the last action (saturating)
    uint32_t touching = 0;   ///< mushroom cells overlapped in the previous frame
    uint16_t taken = 0;      ///< the coins of the row under check taken so far, one bit each
};
/// The runner settled in `lane`.
Runner Settled(const Moves& m, int lane, Mode mode);
/// Applies `a` and moves one frame, as the runner's frame step does.
Runner Step(const Moves& m, Runner r, Action a, Mode mode);

// Reading the values off the running game. Both need the run scene loaded.
/// Drives the real runner (the run must have started) and reads how it moves.
Moves MeasureRunner();
/// Takes members from the run scene's pools (fresh ones) and reads their trigger volumes.
Shapes ReadShapes();
/// Reads the trigger volumes of the coin and gem pools' templates.
Pickup ReadPickup();

} // namespace fairness

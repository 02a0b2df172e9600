// A bot that plays from the dump alone: the runner's "x", "z", "lane" and "grounded", and the
// upcoming hazards of "track". It is what a player on a pipe would write, and deliberately plain:
// it knows the lanes' x, the runner's size and speed, and what each tag asks for (change lanes,
// jump or roll), and it picks, every frame, the first of: leave a blocked lane for a clearer one,
// jump a low obstacle or a mushroom, roll under an arch. Its pace it reads off the runner's z from
// one frame to the next (frames of 1/60 s), so a ride at double speed makes it look twice as far.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bot {

class TrackBot {
public:
    /// The command for this frame ("key left", "key up", ...) or "" to run on.
    template <class Json> std::string Decide(const Json& dump) {
        ++frame_;
        const auto& r = dump["runner"];
        const auto& track = dump["track"];
        if (r["z"].is_null() || !track.is_array()) return "";
        View v{r["x"].template get<double>(), r["z"].template get<double>(), r["lane"].template get<int>(),
               r["grounded"].is_boolean() && r["grounded"].template get<bool>(), {}, 0, kSpeed};
        if (lastZ_ && v.z > *lastZ_) v.speed = std::clamp((v.z - *lastZ_) * kFramesPerSecond, kSpeed, 2.5 * kSpeed);
        lastZ_ = v.z;
        for (const auto& e : track) {
            if (v.count == v.hazards.size()) break;
            const std::string tag = e["tag"].template get<std::string>();
            const Kind kind = KindOf(tag);
            if (kind == Kind::Harmless) continue;
            Hazard& h = v.hazards[v.count++];
            h.kind = kind;
            for (int k = 0; k < 3; ++k) {
                h.min[k] = e["min"][k].template get<double>();
                h.max[k] = e["max"][k].template get<double>();
            }
        }
        return Choose(v);
    }

private:
    static constexpr std::array<double, 3> kLaneX = {-8.0, 0.0, 8.0};
    static constexpr double kHalf = 1.5;       // the runner's half width and half depth
    static constexpr double kSideways = 30.0;  // units per second toward a lane
    static constexpr double kSpeed = 50.0;     // forward, on foot
    static constexpr double kLook = 45.0;      // at kSpeed, a hazard farther than this needs nothing yet
    static constexpr double kFramesPerSecond = 60.0;

    enum class Kind { Harmless, Low, Mushroom, Arch, Tall, Flank };
    static Kind KindOf(const std::string& tag) {
        if (tag == "SmallBarigade") return Kind::Low;
        if (tag == "Mushroom") return Kind::Mushroom;
        if (tag == "LargeBarigade") return Kind::Arch;
        if (tag == "Train" || tag == "Stair") return Kind::Tall;
        if (tag == "Side Collider") return Kind::Flank;
        return Kind::Harmless;
    }
    struct Hazard {
        Kind kind = Kind::Harmless;
        double min[3] = {}, max[3] = {};
    };
    struct View {
        double x, z;
        int lane;
        bool grounded;
        std::array<Hazard, 64> hazards;
        size_t count;
        double speed; // forward, units per second
        double Scale() const { return speed / kSpeed; } // distances that are times at kSpeed
    };
    struct Ahead {
        double gap = std::numeric_limits<double>::infinity(); // runner's front to the hazard's front
        Kind kind = Kind::Harmless;
        double top = 0.0, depth = 0.0; // the hazard's height and its length along the track
    };

    // The first hazard a runner on lane `lane` meets that it has not yet passed.
    static Ahead FirstIn(const View& v, int lane) {
        Ahead a;
        const double x = kLaneX[static_cast<size_t>(lane)];
        for (size_t i = 0; i < v.count; ++i) {
            const Hazard& h = v.hazards[i];
            if (h.max[0] <= x - kHalf || h.min[0] >= x + kHalf || h.max[2] < v.z - kHalf) continue;
            const double gap = h.min[2] - (v.z + kHalf);
            if (gap < a.gap) a = {gap, h.kind, h.max[1], h.max[2] - h.min[2]};
        }
        return a;
    }
    // Whether the way from where the runner is to lane `to` is free while she crosses it: no hazard
    // that her box overlaps sideways at a moment when it also overlaps it along the track, from now
    // until a little after she has arrived.
    static bool CanCross(const View& v, int to) {
        const double x = kLaneX[static_cast<size_t>(to)];
        const double arrive = std::fabs(x - v.x) / kSideways;
        const double until = arrive + 4.0 / kSpeed;
        const double dir = x > v.x ? 1.0 : -1.0;
        const auto xAt = [&](double t) { return t >= arrive ? x : v.x + dir * kSideways * t; };
        for (size_t i = 0; i < v.count; ++i) {
            const Hazard& h = v.hazards[i];
            const double lo = h.min[0] - kHalf - 0.3, hi = h.max[0] + kHalf + 0.3;
            // Along the track: the moments her box overlaps the hazard's depth.
            const double z0 = (h.min[2] - kHalf - 0.5 - v.z) / v.speed, z1 = (h.max[2] + kHalf + 0.5 - v.z) / v.speed;
            const double from = std::max(0.0, z0), till = std::min(until, z1);
            if (from > till) continue;
            // Sideways she moves in one direction, then stands: within [from, till] her x sweeps the
            // span between its values at the two ends.
            const double a = xAt(from), b = xAt(till);
            if (std::max(a, b) > lo && std::min(a, b) < hi) return false;
        }
        return true;
    }
    static double Clear(const View& v, int lane) { return std::min(FirstIn(v, lane).gap, 1.0e9); }

    std::string Choose(const View& v) {
        const Ahead here = FirstIn(v, v.lane);
        const double k = v.Scale(), look = kLook * k;
        if (here.gap > look) return "";
        // A clearer lane beside, reachable now.
        int best = -1;
        double bestGap = here.gap + 12.0 * k;
        for (int step : {-1, 1}) {
            const int to = v.lane + step;
            if (to < 0 || to > 2 || !CanCross(v, to)) continue;
            double gap = Clear(v, to);
            // A lane that leads on to a clear one is worth taking even when it is blocked later.
            const int further = to + step;
            if (gap < look && further >= 0 && further <= 2) gap = std::max(gap, std::min(Clear(v, further), gap + 20.0 * k));
            if (gap > bestGap) {
                best = to;
                bestGap = gap;
            }
        }
        if (best >= 0 && (here.kind == Kind::Tall || here.kind == Kind::Arch || bestGap > look || !v.grounded))
            return Act(best < v.lane ? "key left" : "key right");
        switch (here.kind) {
        case Kind::Low:
        case Kind::Mushroom:
            if (v.grounded && JumpClears(v, here)) return Act("key up");
            break;
        case Kind::Arch:
            // In the air a roll is a fast fall that also tucks her under the bar.
            if (here.gap >= 1.0 * k && here.gap <= 9.0 * k && frame_ - lastRoll_ > 20) {
                lastRoll_ = frame_;
                return Act("key down");
            }
            break;
        default: break;
        }
        if (best >= 0) return Act(best < v.lane ? "key left" : "key right");
        return "";
    }
    // A jump now carries her box over the hazard: she is above its top from the moment her front
    // reaches it until her back has left it (a jump of 40 up under a gravity of 120). Among the
    // gaps that work she goes at the middle one, which leaves the most room either side.
    static bool JumpClears(const View& v, const Ahead& a) {
        constexpr double kUp = 40.0, kHalfGravity = 60.0;
        const double disc = kUp * kUp - 4.0 * kHalfGravity * (a.top + 0.2);
        if (disc <= 0.0) return false;
        const double t1 = (kUp - std::sqrt(disc)) / (2.0 * kHalfGravity), t2 = (kUp + std::sqrt(disc)) / (2.0 * kHalfGravity);
        const double lo = t1 * v.speed, hi = t2 * v.speed - a.depth - 2.0 * kHalf;
        return lo <= hi && a.gap >= lo && a.gap <= 0.5 * (lo + hi);
    }
    std::string Act(const char* command) {
        ++actions_;
        return command;
    }

    long frame_ = 0, lastRoll_ = -1000, actions_ = 0;
    std::optional<double> lastZ_;

public:
    /// Commands given so far.
    long actions() const { return actions_; }
};

} // namespace bot

// A bot that plays from the dump alone: the runner's "x", "z", "lane" and "grounded", and the
// upcoming hazards of "track". It is what a player on a pipe would write, and deliberately plain:
// it knows the lanes' x, the runner's size and speed, and what each tag asks for (change lanes,
// jump or roll), and it picks, every frame, the first of: leave a blocked lane for a clearer one,
// jump a low obstacle or a mushroom, roll under an arch.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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
               r["grounded"].is_boolean() && r["grounded"].template get<bool>(), {}, 0};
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
    static constexpr double kLook = 45.0;      // a hazard farther than this needs nothing yet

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
    };
    struct Ahead {
        double gap = std::numeric_limits<double>::infinity(); // runner's front to the hazard's front
        Kind kind = Kind::Harmless;
    };

    // The first hazard a runner on lane `lane` meets that it has not yet passed.
    static Ahead FirstIn(const View& v, int lane) {
        Ahead a;
        const double x = kLaneX[static_cast<size_t>(lane)];
        for (size_t i = 0; i < v.count; ++i) {
            const Hazard& h = v.hazards[i];
            if (h.max[0] <= x - kHalf || h.min[0] >= x + kHalf || h.max[2] < v.z - kHalf) continue;
            const double gap = h.min[2] - (v.z + kHalf);
            if (gap < a.gap) a = {gap, h.kind};
        }
        return a;
    }
    // Whether the way from where the runner is to lane `to` is free while she crosses it.
    static bool CanCross(const View& v, int to) {
        const double x = kLaneX[static_cast<size_t>(to)];
        const double lo = std::min(v.x, x) - kHalf - 0.3, hi = std::max(v.x, x) + kHalf + 0.3;
        const double reach = v.z + kHalf + std::fabs(x - v.x) / kSideways * kSpeed + 4.0;
        for (size_t i = 0; i < v.count; ++i) {
            const Hazard& h = v.hazards[i];
            if (h.max[0] <= lo || h.min[0] >= hi) continue;
            if (h.max[2] >= v.z - kHalf - 0.5 && h.min[2] <= reach) return false;
        }
        return true;
    }
    static double Clear(const View& v, int lane) { return std::min(FirstIn(v, lane).gap, 1.0e9); }

    std::string Choose(const View& v) {
        const Ahead here = FirstIn(v, v.lane);
        if (here.gap > kLook) return "";
        // A clearer lane beside, reachable now.
        int best = -1;
        double bestGap = here.gap + 12.0;
        for (int step : {-1, 1}) {
            const int to = v.lane + step;
            if (to < 0 || to > 2 || !CanCross(v, to)) continue;
            double gap = Clear(v, to);
            // A lane that leads on to a clear one is worth taking even when it is blocked later.
            const int further = to + step;
            if (gap < kLook && further >= 0 && further <= 2) gap = std::max(gap, std::min(Clear(v, further), gap + 20.0));
            if (gap > bestGap) {
                best = to;
                bestGap = gap;
            }
        }
        if (best >= 0 && (here.kind == Kind::Tall || here.kind == Kind::Arch || bestGap > kLook || !v.grounded))
            return Act(best < v.lane ? "key left" : "key right");
        switch (here.kind) {
        case Kind::Low:
        case Kind::Mushroom:
            if (v.grounded && here.gap >= 4.0 && here.gap <= 12.0) return Act("key up");
            break;
        case Kind::Arch:
            if (v.grounded && here.gap >= 1.0 && here.gap <= 9.0 && frame_ - lastRoll_ > 20) {
                lastRoll_ = frame_;
                return Act("key down");
            }
            break;
        default: break;
        }
        if (best >= 0) return Act(best < v.lane ? "key left" : "key right");
        return "";
    }
    std::string Act(const char* command) {
        ++actions_;
        return command;
    }

    long frame_ = 0, lastRoll_ = -1000, actions_ = 0;

public:
    /// Commands given so far.
    long actions() const { return actions_; }
};

} // namespace bot

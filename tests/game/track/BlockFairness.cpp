#include "tests/game/track/BlockFairness.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "content/models/ItemParts.h"
#include "engine/Engine.h"
#include "engine/base/Math.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/track/BlockScript.h"
#include "game/track/ObjectPoolingManager.h"
#include "game/track/PlatformManager.h"

namespace fairness {

namespace {
// A player acts at most every kMinGap frames (0.15 s: a quick but human swipe rate), at
// moments kDecision frames apart; the runner itself is stepped every frame.
constexpr int kDecision = 3;
constexpr int kMinGap = 9;

constexpr std::array<const char*, 3> kLaneWords = {"left", "centre", "right"};

// What the collision dispatch does with a volume, by its tag.
enum class Rule { Stair, Solid, Arch, Mushroom, Flank };

bool RuleOf(const std::string& tag, Rule& rule) {
    if (tag == "Stair") rule = Rule::Stair;
    else if (tag == "Train" || tag == "SmallBarigade") rule = Rule::Solid;
    else if (tag == "LargeBarigade") rule = Rule::Arch;
    else if (tag == "Mushroom") rule = Rule::Mushroom;
    else if (tag == "Side Collider") rule = Rule::Flank;
    else return false;
    return true;
}

struct Hazard {
    eng::Bounds box;
    Rule rule;
    std::string tag;
    int row;
    int lane;
    ItemType kind;
};

struct Margins {
    eng::Vec3 grow{0.0f};
    float step = 0.0f; // forward travel per frame
};

// Everything of a block that the dispatch reacts to, placed as the layout places it.
std::vector<Hazard> HazardsOf(const BlockData& block, const Moves& m, const Shapes& shapes) {
    std::vector<Hazard> out;
    for (int lane = 0; lane < 3; ++lane)
        for (int row = 0; row < block.rows(); ++row) {
            const ItemType kind = block.lanes[static_cast<size_t>(lane)][static_cast<size_t>(row)];
            const eng::Vec3 at(m.lanes[static_cast<size_t>(lane)], 0.0f, m.rowGap + m.rowLength * static_cast<float>(row));
            for (const Volume& v : shapes[static_cast<size_t>(kind)]) {
                Rule rule;
                if (!RuleOf(v.tag, rule)) continue;
                out.push_back({v.box.Translated(at), rule, v.tag, row, lane, kind});
            }
        }
    std::sort(out.begin(), out.end(), [](const Hazard& a, const Hazard& b) { return a.box.min.z < b.box.min.z; });
    return out;
}

uint32_t CellBit(const Hazard& h) { return 1u << (h.row * 3 + h.lane); }

// Whether the runner survives the frame that brought it to `r` (forward from z0 to z1), by the
// rules of the dispatch in every pose it held during the frame. Arms a bounce on a new mushroom.
bool Survives(Runner& r, float z0, float z1, const std::vector<const Hazard*>& near, const Moves& m, const Margins& g,
              Mode mode, std::set<const Hazard*>& killers) {
    const eng::Bounds swept{
        eng::Vec3(std::min(r.px, r.x), std::min(r.py, r.y), z0) + m.boxMin - g.grow,
        eng::Vec3(std::max(r.px, r.x), std::max(r.py, r.y), z1) + m.boxMax + g.grow,
    };
    uint32_t touching = 0;
    for (const Hazard* h : near) {
        if (!swept.Intersects(h->box)) continue;
        bool dead = false;
        switch (h->rule) {
        case Rule::Stair:
        case Rule::Flank: dead = true; break;
        case Rule::Solid: dead = mode != Mode::Flight; break;
        case Rule::Arch: dead = mode != Mode::Flight && !(r.rolling && r.pRolling); break;
        case Rule::Mushroom:
            if (mode != Mode::Run) break;
            if (r.grounded || r.pGrounded) {
                dead = true;
                break;
            }
            touching |= CellBit(*h);
            if (!(r.touching & CellBit(*h))) r.bounce = true;
            break;
        }
        if (dead) {
            killers.insert(h);
            return false;
        }
    }
    r.touching = touching;
    return true;
}

// Still rolling counts as settled: a roll only ever protects, so a rolling runner is at least as
// well placed for the next block as one that is not.
bool SettledOnALane(const Runner& r, const Moves& m, Mode mode) {
    return (mode == Mode::Flight || r.grounded) && r.x == m.lanes[static_cast<size_t>(r.lane)];
}

// The row under check, its volumes placed in block space.
struct Row {
    std::vector<eng::Bounds> takes; // what a runner must touch to take each coin
    uint16_t all = 0;
};

// Takes the coins the frame from z0 to z1 touched. False when a coin now lies wholly behind the
// runner untaken: a runner that let one go is not following the row.
bool TakesTheRow(Runner& r, float z0, float z1, const Row& row, const Moves& m) {
    if (row.all == 0) return true;
    const eng::Bounds swept{
        eng::Vec3(std::min(r.px, r.x), std::min(r.py, r.y), z0) + m.boxMin,
        eng::Vec3(std::max(r.px, r.x), std::max(r.py, r.y), z1) + m.boxMax,
    };
    for (size_t i = 0; i < row.takes.size(); ++i) {
        const auto bit = static_cast<uint16_t>(1u << i);
        if (r.taken & bit) continue;
        if (swept.Intersects(row.takes[i])) r.taken |= bit;
        else if (row.takes[i].max.z < z1 + m.boxMin.z) return false;
    }
    return true;
}

// At the block's end, coins still ahead (a row may run a little past the next block's origin)
// are taken by a runner settled on the ground in their lane.
bool HasTheRest(const Runner& r, const Row& row, const Moves& m) {
    for (size_t i = 0; i < row.takes.size(); ++i) {
        if (r.taken & (1u << i)) continue;
        const eng::Bounds& c = row.takes[i];
        const float x = m.lanes[static_cast<size_t>(r.lane)];
        if (!r.grounded || x < c.min.x || x > c.max.x) return false;
    }
    return true;
}

struct Key {
    int32_t x, y, vy;
    uint8_t lane, flags;
    uint32_t touching;
    uint16_t taken;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = 1469598103934665603ull;
        for (int64_t v : {int64_t(k.x), int64_t(k.y), int64_t(k.vy), int64_t(k.lane), int64_t(k.flags), int64_t(k.touching), int64_t(k.taken)})
            h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

int32_t Q(float v) { return static_cast<int32_t>(std::lround(v * 1000.0f)); }

// What the next frames depend on, but for the two things in which one runner can simply be
// better off than another: more roll left and a longer wait since its last action (it may act
// sooner). Where the previous frame left the runner only served to judge the frame just made.
Key KeyOf(const Runner& r) {
    const uint8_t flags = uint8_t(r.grounded) | uint8_t(r.fastFall) << 1 | uint8_t(r.airborne) << 2 | uint8_t(r.bounce) << 3;
    return {Q(r.x), Q(r.y), Q(r.vy), static_cast<uint8_t>(r.lane), flags, r.touching, r.taken};
}

int RollScore(const Runner& r) { return r.rollLeft + (r.rolling ? 1 : 0); }

bool Dominates(const Runner& a, const Runner& b) { return RollScore(a) >= RollScore(b) && a.since >= b.since; }

// The runners of one frame: per key, only those no other runner of that key is better than. An
// open-addressed table of keys, each heading a chain of runners, keeps the frame free of
// allocations once it has grown (a search steps hundreds of thousands of runners).
class Frontier {
public:
    void clear() {
        ++generation_;
        runners_.clear();
        size_ = 0;
    }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void Add(const Runner& r) {
        if ((runners_.size() + 1) * 2 > slots_.size()) Grow();
        const Key key = KeyOf(r);
        Slot& slot = Find(key);
        for (int32_t i = slot.head; i >= 0; i = runners_[static_cast<size_t>(i)].next) {
            Entry& e = runners_[static_cast<size_t>(i)];
            if (e.dead) continue;
            if (Dominates(e.runner, r)) return;
            if (Dominates(r, e.runner)) {
                e.dead = true;
                --size_;
            }
        }
        runners_.push_back({r, slot.head, false});
        slot.head = static_cast<int32_t>(runners_.size() - 1);
        ++size_;
    }
    template <class F> void ForEach(F&& f) const {
        for (const Entry& e : runners_)
            if (!e.dead) f(e.runner);
    }

private:
    struct Slot {
        Key key;
        int32_t head = -1;
        uint32_t generation = 0;
    };
    struct Entry {
        Runner runner;
        int32_t next;
        bool dead;
    };

    Slot& Find(const Key& key) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = KeyHash{}(key) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.generation != generation_) {
                s = {key, -1, generation_};
                return s;
            }
            if (s.key == key) return s;
        }
    }
    void Grow() {
        std::vector<Slot> old(std::max<size_t>(slots_.size() * 2, 1024));
        old.swap(slots_);
        const uint32_t was = generation_;
        ++generation_;
        for (const Slot& s : old)
            if (s.generation == was) Find(s.key).head = s.head;
    }

    std::vector<Slot> slots_;
    std::vector<Entry> runners_;
    uint32_t generation_ = 1;
    size_t size_ = 0;
};

std::string Describe(const std::set<const Hazard*>& killers) {
    std::map<std::pair<int, int>, std::string> cells;
    for (const Hazard* h : killers)
        cells[{h->row, h->lane}] = std::string(ItemTypeName(h->kind)) + " (\"" + h->tag + "\") in the " +
                                   kLaneWords[static_cast<size_t>(h->lane)] + " lane, row " + std::to_string(h->row + 1);
    std::string s;
    for (const auto& [cell, text] : cells) s += (s.empty() ? "" : "; ") + text;
    return s;
}
} // namespace

const char* ModeName(Mode mode) {
    switch (mode) {
    case Mode::Run: return "running";
    case Mode::Unicorn: return "on the unicorn";
    case Mode::Flight: return "flying";
    }
    return "?";
}

Runner Settled(const Moves& m, int lane, Mode mode) {
    Runner r;
    r.lane = static_cast<int8_t>(lane);
    r.x = r.px = m.lanes[static_cast<size_t>(lane)];
    r.y = r.py = mode == Mode::Flight ? m.ceiling : m.groundY;
    r.grounded = r.pGrounded = mode != Mode::Flight;
    r.since = kMinGap;
    return r;
}

Runner Step(const Moves& m, Runner r, Action a, Mode mode) {
    r.px = r.x;
    r.py = r.y;
    r.pGrounded = r.grounded;
    r.pRolling = r.rolling;
    if (r.since < kMinGap) ++r.since;
    // Any of these may run the back-to-running call that ends a roll; the model takes the
    // earliest moment it could happen.
    auto cutRoll = [&](int frames) { r.rollLeft = static_cast<int16_t>(std::min<int>(r.rollLeft, frames)); };
    switch (a) {
    case Action::None: break;
    case Action::Left:
    case Action::Right: {
        const int to = r.lane + (a == Action::Left ? -1 : 1);
        if (to >= 0 && to <= 2) {
            r.lane = static_cast<int8_t>(to);
            cutRoll(m.laneRollFrames);
        }
        r.since = 0;
        break;
    }
    case Action::Jump:
        if (r.grounded) {
            r.vy = m.jumpSpeed;
            r.justJumped = r.airborne = true;
            cutRoll(0);
        }
        r.since = 0;
        break;
    case Action::Roll:
        r.rollLeft = static_cast<int16_t>(m.rollFrames);
        if (!r.grounded) r.fastFall = true;
        r.since = 0;
        break;
    case Action::Bounce: r.bounce = true; break;
    }
    if (r.bounce) {
        r.vy = m.jumpSpeed;
        r.justJumped = r.airborne = true;
        r.bounce = false;
        cutRoll(0);
    }

    if (mode == Mode::Flight) {
        r.y = m.ceiling;
        r.vy = 0.0f;
        r.grounded = false;
    } else {
        if (r.grounded && !r.justJumped) r.vy = 0.0f; // the ground step rebuilds the velocity
        r.justJumped = false;
        r.vy -= (r.fastFall ? m.fastFallGravity : m.gravity) * m.dt;
        r.vy = std::max(m.fallLimit, r.vy);
        const float y = r.y + r.vy * m.dt;
        r.grounded = y <= m.groundY;
        r.y = std::min(r.grounded ? m.groundY : y, m.ceiling);
        // A landing ends a fast fall. (A plain landing also ends a roll, but the model has already
        // ended any roll that a jump or a bounce started with.)
        if (r.grounded && r.airborne) r.airborne = r.fastFall = false;
        if (r.grounded) r.vy = 0.0f;
    }
    r.x = eng::MoveTowards(r.x, m.lanes[static_cast<size_t>(r.lane)], m.laneSpeed * m.dt);
    r.rolling = r.rollLeft > 0;
    if (r.rollLeft > 0) --r.rollLeft;
    return r;
}

Verdict Checker::Check(const BlockData& block, Mode mode) const {
    for (int lane = 0; lane < 3; ++lane) {
        Verdict v = CheckFrom(block, mode, lane, 0.0f);
        if (!v.passable) return v;
    }
    return {true, {}};
}

Verdict Checker::CheckRow(const BlockData& block, Mode mode, std::span<const eng::Vec3> coins, int lane, float z) const {
    const std::vector<Hazard> hazards = HazardsOf(block, moves_, shapes_);
    for (const eng::Vec3& c : coins) {
        const eng::Bounds coin = pickup_.widest.Translated(c);
        for (const Hazard& h : hazards)
            if (coin.Intersects(h.box))
                return {false,
                        "block \"" + block.name + "\": the coin at z " + std::to_string(c.z) + " lies inside " +
                            std::string(ItemTypeName(h.kind)) + " (\"" + h.tag + "\") in the " +
                            kLaneWords[static_cast<size_t>(h.lane)] + " lane, row " + std::to_string(h.row + 1),
                        true};
    }
    Verdict out;
    for (int from = 0; from < 3; ++from) {
        if (lane >= 0 && from != lane) continue;
        Verdict v = CheckFrom(block, mode, from, z, coins);
        if (v.passable) return v;
        out.why += (out.why.empty() ? "" : "; ") + v.why;
        out.lure |= v.lure;
    }
    return out;
}

Verdict Checker::CheckFrom(const BlockData& block, Mode mode, int lane, float z, std::span<const eng::Vec3> coins) const {
    const Moves& m = moves_;
    if (coins.size() > 16) throw std::invalid_argument("the checker follows at most 16 coins at a time");
    const float speed = mode == Mode::Run ? m.runSpeed : m.boostedSpeed;
    Margins g;
    g.step = speed * m.dt;
    g.grow = {m.laneSpeed * m.dt, std::max(m.jumpSpeed, -m.fallLimit) * m.dt, g.step};
    const std::string head = "block \"" + block.name + "\", " + ModeName(mode) + " at " + std::to_string(std::lround(speed)) +
                             ", from the " + kLaneWords[static_cast<size_t>(lane)] + " lane: ";

    const std::vector<Hazard> hazards = HazardsOf(block, m, shapes_);
    Row row;
    // Judged strictly: the runner must reach into the coin by more than the physics can blur.
    const eng::Vec3 blur(g.grow.x, g.grow.y, 0.0f);
    for (const eng::Vec3& c : coins) {
        eng::Bounds b = pickup_.narrowest.Translated(c);
        b = {glm::min(b.min + blur, b.center()), glm::max(b.max - blur, b.center())};
        row.takes.push_back(b);
        row.all = static_cast<uint16_t>((row.all << 1) | 1u);
    }
    // The next block starts with an empty track at its origin: nothing of this one may be there.
    const float clear = m.blockLength + m.boxMin.z - g.grow.z;
    for (const Hazard& h : hazards)
        if (h.box.max.z >= clear)
            return {false, head + std::string(ItemTypeName(h.kind)) + " in the " + kLaneWords[static_cast<size_t>(h.lane)] +
                               " lane, row " + std::to_string(h.row + 1) + ", reaches " + std::to_string(h.box.max.z) +
                               " past the origin, into the next block"};

    Frontier now, next;
    bool rowTaken = false;
    Runner start = Settled(m, lane, mode);
    std::set<const Hazard*> killers;
    std::vector<const Hazard*> near;
    auto nearBy = [&](float z0, float z1) {
        near.clear();
        for (const Hazard& h : hazards)
            if (h.box.max.z >= z0 + m.boxMin.z - g.grow.z && h.box.min.z <= z1 + m.boxMax.z + g.grow.z) near.push_back(&h);
    };
    nearBy(z, z);
    if (!Survives(start, z, z, near, m, g, mode, killers)) return {false, head + "starts inside " + Describe(killers)};
    now.Add(start);

    const int frames = static_cast<int>(std::ceil((m.blockLength - z) / g.step));
    std::vector<Action> actions;
    for (int n = 1; n <= frames; ++n) {
        const float z0 = z + g.step * static_cast<float>(n - 1);
        const float z1 = z + g.step * static_cast<float>(n);
        nearBy(z0, z1);
        killers.clear();
        next.clear();
        bool missed = false;
        now.ForEach([&](const Runner& r) {
            actions.assign(1, Action::None);
            if (n % kDecision == 0 && r.since >= kMinGap) {
                if (r.lane > 0) actions.push_back(Action::Left);
                if (r.lane < 2) actions.push_back(Action::Right);
                if (mode != Mode::Flight) {
                    if (r.grounded) actions.push_back(Action::Jump);
                    actions.push_back(Action::Roll);
                }
            }
            for (Action a : actions) {
                Runner s = Step(m, r, a, mode);
                if (!Survives(s, z0, z1, near, m, g, mode, killers)) continue;
                if (!TakesTheRow(s, z0, z1, row, m)) {
                    missed = true;
                    continue;
                }
                rowTaken |= row.all != 0 && s.taken == row.all;
                next.Add(s);
            }
        });
        if (next.empty()) {
            int at = block.rows();
            for (const Hazard* h : killers) at = std::min(at, h->row);
            if (killers.empty() && missed) return {false, head + "no runner takes the whole row of coins from here", rowTaken};
            return {false,
                    head + "no way past row " + std::to_string(at + 1) + (row.all ? " with the coins taken: " : ": ") + Describe(killers),
                    rowTaken};
        }
        std::swap(now, next);
    }
    bool settled = false;
    now.ForEach([&](const Runner& r) { settled |= SettledOnALane(r, m, mode) && HasTheRest(r, row, m); });
    if (settled) return {true, {}};
    return {false, head + "gets through but cannot be settled in a lane by the next block's origin", rowTaken};
}

Moves MeasureRunner() {
    PlayerScript& ps = *PlayerScript::instance;
    const GameManager& gm = *GameManager::instance;
    eng::CharacterController& cc = *ps.controller;
    Moves m;
    m.dt = 1.0f / 60.0f;
    auto frame = [&] { eng::Engine::Frame(m.dt); };
    // Long enough for every pending back-to-running call (at most 1 s) to have run.
    auto settle = [&] {
        for (int i = 0; i < 90; ++i) frame();
    };
    auto count = [&](auto&& still) {
        int n = 0;
        for (frame(); still() && n < 600; frame()) ++n;
        return n;
    };

    for (size_t i = 0; i < 3; ++i) m.lanes[i] = gm.LaneX(static_cast<int>(i));
    m.laneSpeed = gm.playerLeftRightSpeed;
    m.jumpSpeed = gm.jumpHeight;
    m.gravity = gm.gravity;
    m.ceiling = gm.jetPackHeight;

    // The block grid: a block script's spacing, the ring's shortest platform.
    eng::GameObject& probe = eng::GameObject::Create("block probe");
    const BlockScript& script = probe.AddComponent<BlockScript>();
    m.rowGap = script.initialTrainGap;
    m.rowLength = script.trainLength;
    eng::GameObject::Destroy(&probe);
    m.blockLength = 1e9f;
    for (int i = 0; i < PlatformManager::instance->minNoOfPlatform; ++i) {
        const eng::GameObject* p = eng::GameObject::Find("Path # " + std::to_string(i));
        if (!p) throw std::runtime_error("platform " + std::to_string(i) + " of the ring is missing");
        m.blockLength = std::min(m.blockLength, p->transform().Find("Spwan Point")->localPosition().z);
    }

    settle();
    if (!cc.isGrounded) throw std::runtime_error("the runner does not stand on the track");
    const eng::Vec3 at = ps.transform().position();
    m.groundY = at.y;
    m.boxMin = cc.bounds().min - at;
    m.boxMax = cc.bounds().max - at;
    // The ground step runs at `speed` times the boost factor, which is 1 on foot.
    m.runSpeed = ps.speed;
    m.boostedSpeed = m.runSpeed * gm.speedBoostDueToJetPack;

    // A roll on the ground, and one cut short by a lane change.
    settle();
    ps.DownSwiped();
    m.rollFrames = count([&] { return ps.isRolling; });
    settle();
    ps.DownSwiped();
    frame();
    ps.LeftSwiped();
    m.laneRollFrames = count([&] { return ps.isRolling; });
    settle();
    ps.RightSwiped();

    // A roll high in the air (a bounce off the top of a jump) shows the fast fall and its limit.
    settle();
    ps.UpSwiped();
    for (int i = 0; i < 20; ++i) frame();
    ps.MushroomJump();
    for (int i = 0; i < 20; ++i) frame();
    ps.DownSwiped();
    m.fastFallGravity = ps.gravity;
    m.fallLimit = 0.0f;
    count([&] {
        m.fallLimit = std::min(m.fallLimit, ps.yPos);
        return !cc.isGrounded;
    });
    settle();
    return m;
}

Shapes ReadShapes() {
    ObjectPoolingManager& pools = *ObjectPoolingManager::instance;
    // Each pool's templates once (the crate pool serves two kinds), one member of each.
    std::map<const ObjectPooling*, std::vector<std::vector<Volume>>> byPool;
    auto looksOf = [&](BlockScript::PoolField field) -> const std::vector<std::vector<Volume>>& {
        ObjectPooling& pool = *(pools.*field);
        auto [it, fresh] = byPool.try_emplace(&pool);
        if (!fresh) return it->second;
        // Members are made in template order from the first, so while none is out the next ones
        // taken show each template once.
        for (const auto& member : pool.objectArrayList)
            if (member && member->activeSelf()) throw std::runtime_error("the pools must have no member out to show every template");
        std::vector<eng::GameObject*> taken;
        for (size_t t = 0; t < pool.objectToPool.size(); ++t) {
            eng::GameObject& item = *pool.GetObject();
            item.transform().SetPosition(eng::Vec3(0.0f));
            item.SetActive(true);
            taken.push_back(&item);
            std::vector<eng::Collider*> colliders;
            item.GetComponentsInChildren(colliders);
            std::vector<Volume> look;
            for (const eng::Collider* c : colliders) {
                if (!c->isTrigger) continue;
                const eng::GameObject& owner = c->gameObject();
                Rule rule;
                if (RuleOf(owner.tag, rule)) look.push_back({owner.tag, c->bounds()});
                else if (owner.layer == model::kHazardLayer)
                    throw std::runtime_error("a hazard in pool \"" + pool.gameObject().name + "\" has the tag \"" + owner.tag +
                                             "\", which no death rule knows");
            }
            it->second.push_back(look);
        }
        for (eng::GameObject* item : taken) item->SetActive(false);
        return it->second;
    };

    Shapes out;
    for (size_t k = 0; k < out.size(); ++k) {
        const auto kind = static_cast<ItemType>(k);
        std::vector<std::vector<Volume>> looks;
        for (BlockScript::PoolField field : BlockScript::PoolsFor(kind))
            for (const auto& look : looksOf(field)) looks.push_back(look);
        for (const auto& look : looks)
            for (const Volume& v : look) {
                const bool same = std::any_of(out[k].begin(), out[k].end(), [&](const Volume& o) {
                    return o.tag == v.tag && o.box.min == v.box.min && o.box.max == v.box.max;
                });
                if (!same) out[k].push_back(v);
            }
        // A bounce depends on the moment the volume is entered, so the looks a mushroom cell may
        // take must agree on it; the other rules are safe against all looks at once.
        for (const auto& look : looks)
            for (const Volume& v : look)
                if (v.tag == "Mushroom" && out[k].size() != look.size())
                    throw std::runtime_error("the looks of " + std::string(ItemTypeName(kind)) + " differ in shape");
    }
    return out;
}

Pickup ReadPickup() {
    ObjectPoolingManager& pools = *ObjectPoolingManager::instance;
    std::vector<eng::Bounds> looks;
    // Copies of the templates themselves, so that pools already in use do not matter.
    for (const ObjectPooling* pool : {&*pools.coinPool, &*pools.gemPool})
        for (const eng::Prefab* look : pool->objectToPool) {
            eng::GameObject& item = eng::Instantiate(*look, eng::Vec3(0.0f));
            item.SetActive(true);
            std::vector<eng::Collider*> colliders;
            item.GetComponentsInChildren(colliders);
            for (const eng::Collider* c : colliders)
                if (c->isTrigger) looks.push_back(c->bounds());
            eng::GameObject::Destroy(&item);
        }
    if (looks.empty()) throw std::runtime_error("no coin or gem has a trigger volume");
    Pickup p{looks.front(), looks.front()};
    for (const eng::Bounds& b : looks) {
        p.widest = p.widest.Union(b);
        p.narrowest = {glm::max(p.narrowest.min, b.min), glm::min(p.narrowest.max, b.max)};
    }
    if (glm::any(glm::greaterThan(p.narrowest.min, p.narrowest.max)))
        throw std::runtime_error("the coin and gem looks share no volume a runner could take them all by");
    return p;
}

} // namespace fairness

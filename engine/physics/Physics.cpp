#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"

namespace eng {
namespace {

// Entries are found by the collider's identity, which still holds once it is destroyed: Unregister
// also runs from OnDestroy, when every Ref to the collider already reads as gone.
struct ColliderEntry {
    Ref<Collider> h;
    CharacterController* controller; // set when the collider is one
    const GameObject* object;        // the collider's own, fixed from the moment it is added
    Collider* raw;                   // valid only while `h` answers
    uint64_t order;                  // registration order; switching back on registers anew
    // Where the box depends on, fixed from the moment it is added; read only while `h` answers.
    const uint32_t* poseStamp;       // its transform's
    const Vec3* center;
    const std::byte* shape;
    uint8_t shapeSize;               // 0: the shape cannot say, and the box is never kept here
    // The box as the collider last worked it out, and what it was made of: while these still
    // match, the step knows where the collider is without reading the rest of it.
    bool kept = false;
    uint32_t keptStamp = 0;
    Bounds box;
    Vec3 keptCenter{0.0f};
    std::array<std::byte, Collider::kShapeBytes> keptShape{};
};

// A pair by the identity of its two colliders, smaller key first, so either side finds it.
struct PairKey {
    uint64_t lo, hi;
    auto operator<=>(const PairKey&) const = default;
};
PairKey MakeKey(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

// One enabled collider as this step sees it.
struct Item {
    Collider* c;
    CharacterController* controller;
    Bounds box;
    uint64_t order;
    uint64_t key;
    bool trigger;
    bool body;
};
// The z-sorted broadphase holds the sort key next to the index so that the sort and the search
// never chase into the items. Items are made in registration order, so the item index breaks ties
// exactly as the registration order does.
struct ZKey {
    float minZ;
    uint32_t item;
    bool operator<(const ZKey& o) const { return minZ != o.minZ ? minZ < o.minZ : item < o.item; }
};
struct Candidate {
    float minZ;
    uint64_t order;
    uint32_t item;
};
struct Found {
    PairKey key;
    uint32_t body, other;
};
struct Event {
    Ref<Collider> a, b;
};

// Colliders longer than this in z (ground strips) stay out of the z-sorted list, where they would
// widen every search window to the whole world; they are few and are checked against every body.
constexpr float kLongZ = 64.0f;
// How many colliders ahead the step asks for memory.
constexpr uint32_t kAhead = 4;
// Overlaps the step's lists have room for from the start.
constexpr size_t kPairRoom = 256;

struct State {
    std::vector<ColliderEntry> colliders; // registration order
    std::vector<Ref<KinematicBody>> bodies;
    uint64_t nextOrder = 1;
    std::array<uint32_t, Physics::kLayerCount> ignore{}; // bit b of ignore[a]: layers a and b pass
    // Scratch of the step, kept between steps so that a warmed-up step does not allocate.
    std::vector<Item> items;
    std::vector<ZKey> byZ;
    std::vector<uint32_t> longOnes;
    float maxShortZ = 0.0f;
    std::vector<const GameObject*> bodyObjects;
    std::vector<uint32_t> bodyEntries; // indices into `colliders`, ascending
    std::vector<Candidate> candidates;
    std::vector<Found> found;
    std::vector<PairKey> current, previous; // sorted
    std::vector<uint8_t> reported;
    std::vector<Event> events;
};
State& S() {
    static State s;
    return s;
}

bool LayersIgnored(int a, int b) {
    if (a < 0 || b < 0 || a >= Physics::kLayerCount || b >= Physics::kLayerCount) return false;
    return (S().ignore[static_cast<size_t>(a)] >> b) & 1u;
}

bool IsAncestor(const Transform& above, const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (p == &above) return true;
    return false;
}

// Same object, or one above the other (a runner's own volumes never meet the runner), or layers
// set to pass through each other.
bool MayInteract(const Collider& a, const Collider& b) {
    const GameObject& ga = a.gameObject();
    const GameObject& gb = b.gameObject();
    if (&ga == &gb || LayersIgnored(ga.layer, gb.layer)) return false;
    return !IsAncestor(ga.transform(), gb.transform()) && !IsAncestor(gb.transform(), ga.transform());
}

bool Finite(const Bounds& b) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(b.min[k]) || !std::isfinite(b.max[k])) return false;
    return true;
}

// The entry's box still is the collider's: its transform's stamp, its centre and its shape are what
// they were when the box was kept (the box is made of nothing else).
// Byte for byte, as the collider compares them; sizes known here compare without a call.
bool SameShape(const std::byte* now, const std::array<std::byte, Collider::kShapeBytes>& kept, uint8_t size) {
    auto same = [&](auto n) { return std::memcmp(now, kept.data(), n) == 0; };
    switch (size) {
    case 4: return same(std::integral_constant<size_t, 4>{});
    case 12: return same(std::integral_constant<size_t, 12>{});
    default: return std::memcmp(now, kept.data(), size) == 0;
    }
}
bool StillKept(const ColliderEntry& e) {
    if (!e.kept || *e.poseStamp != e.keptStamp) return false;
    Vec3 center;
    std::memcpy(&center, e.center, sizeof center);
    return std::memcmp(&center, &e.keptCenter, sizeof center) == 0 && SameShape(e.shape, e.keptShape, e.shapeSize);
}

// isActiveAndEnabled for a collider already known to be alive (its Ref answered), without asking
// the handle table a second time: the step asks this of every collider.
bool Switched(const Collider& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

// What a body may touch this step: its box now, and for a controller the whole way from where the
// previous step saw it.
Bounds BodyRegion(const Bounds& box, const CharacterController* cc, Vec3& travel) {
    travel = cc ? cc->transform().position() - cc->stepPosition_ : Vec3(0.0f);
    return box.Translated(-travel).Union(box);
}

void CollectItems(State& s) {
    s.items.clear();
    s.byZ.clear();
    s.longOnes.clear();
    s.bodyObjects.clear();
    s.bodyEntries.clear();
    for (const auto& k : s.bodies)
        if (const KinematicBody* b = k.Get(); b && b->isActiveAndEnabled()) s.bodyObjects.push_back(&b->gameObject());
    // The bodies first, so that the stretch of track they can reach this step is known before the
    // rest is read: a collider wholly ahead of or behind every body cannot overlap any of them, so
    // it needs no place in the z order (most of the track's colliders are out of every body's reach).
    float reachLo = std::numeric_limits<float>::infinity();
    float reachHi = -std::numeric_limits<float>::infinity();
    for (uint32_t ei = 0; ei < s.colliders.size(); ++ei) {
        const ColliderEntry& e = s.colliders[ei];
        // Bodies are a handful; a plain scan beats any search.
        if (!e.controller && std::find(s.bodyObjects.begin(), s.bodyObjects.end(), e.object) == s.bodyObjects.end())
            continue;
        s.bodyEntries.push_back(ei);
        const Collider* live = e.h.Get();
        if (!live || !Switched(*live)) continue;
        const Bounds box = live->cachedBounds();
        if (!Finite(box)) continue;
        Vec3 travel;
        const Bounds region = BodyRegion(box, e.controller, travel);
        // A region with no number in z meets nothing (every comparison with it fails).
        if (std::isnan(region.min.z) || std::isnan(region.max.z)) continue;
        reachLo = std::min(reachLo, region.min.z);
        reachHi = std::max(reachHi, region.max.z);
    }
    // A collider's box is the one it kept while its transform's stamp, its centre and its shape
    // stand (Collider::cachedBounds); the entry holds a copy with what it was made of, so a
    // collider that stood still out of every body's reach is passed over without reading the rest
    // of it, its object or its chain. The same pass drops the entries of destroyed colliders.
    size_t nextBody = 0;
    size_t kept = 0;
    const auto& slots = detail::Slots();
    for (uint32_t ei = 0; ei < s.colliders.size(); ++ei) {
        // The colliders and their objects lie all over the heap, and little else of them stays in
        // the cache from one frame to the next: ask for a later one's memory while this one is read.
        if (ei + kAhead < s.colliders.size()) {
            // Addresses only, never read: the collider may have been destroyed since.
            const ColliderEntry& next = s.colliders[ei + kAhead];
            __builtin_prefetch(&slots[next.h.Id().slot]);
            __builtin_prefetch(next.poseStamp);
            __builtin_prefetch(next.center);
            __builtin_prefetch(next.shape);
            // One that will be read in full (its box within reach, or not known): all of it.
            if (!next.kept || !(next.box.max.z < reachLo || next.box.min.z > reachHi)) {
                const auto* c = reinterpret_cast<const char*>(next.raw);
                for (size_t line = 0; line < sizeof(Collider); line += 64) __builtin_prefetch(c + line);
                const auto* g = reinterpret_cast<const char*>(next.object);
                for (size_t line = 0; line < sizeof(GameObject); line += 64) __builtin_prefetch(g + line);
            }
        }
        const bool body = nextBody < s.bodyEntries.size() && s.bodyEntries[nextBody] == ei;
        if (body) ++nextBody;
        // Alive (as Ref::Get asks) from the slots already at hand.
        const ObjectId id = s.colliders[ei].h.Id();
        if (slots[id.slot].generation != id.generation) continue; // destroyed: dropped from the list here
        Collider* live = s.colliders[ei].raw;
        if (kept != ei) s.colliders[kept] = s.colliders[ei];
        ColliderEntry& e = s.colliders[kept++];
        // Out of reach where it stood, and standing there still: no item, whatever else it is.
        if (!body && StillKept(e) && (e.box.max.z < reachLo || e.box.min.z > reachHi)) continue;
        if (!Switched(*live)) continue;
        Collider& c = *live;
        const Bounds box = c.cachedBounds();
        const Collider::KeptBox& k = c.keptBox();
        e.kept = e.shapeSize > 0 && k.kept;
        if (e.kept) {
            e.keptStamp = k.poseStamp;
            e.box = k.box;
            e.keptCenter = k.center;
            std::memcpy(e.keptShape.data(), k.shape.data(), e.shapeSize);
        }
        // A broken transform (NaN) would break the z order for everyone; such a collider sits out.
        if (!Finite(box)) continue;
        if (!body && (box.max.z < reachLo || box.min.z > reachHi)) continue;
        const auto i = static_cast<uint32_t>(s.items.size());
        s.items.push_back({&c, e.controller, box, e.order, e.h.Id().Key(), c.isTrigger, body});
        if (box.max.z - box.min.z > kLongZ) s.longOnes.push_back(i);
        else s.byZ.push_back({box.min.z, i});
    }
    s.colliders.resize(kept);
    std::sort(s.byZ.begin(), s.byZ.end());
    s.maxShortZ = 0.0f;
    for (const ZKey& k : s.byZ) {
        const Item& it = s.items[k.item];
        s.maxShortZ = std::max(s.maxShortZ, it.box.max.z - it.box.min.z);
    }
}

// Finds what `bi` overlaps this step, appending to `found` in delivery order.
void ProbeBody(State& s, uint32_t bi) {
    const Item& body = s.items[bi];
    Vec3 travel(0.0f);
    if (CharacterController* cc = body.controller) {
        const Vec3 now = cc->transform().position();
        travel = now - cc->stepPosition_;
        cc->stepPosition_ = now;
    }
    const bool swept = travel != Vec3(0.0f);
    // The same region as BodyRegion gives, which chose what is in the z order.
    const Bounds start = body.box.Translated(-travel);
    const Bounds region = start.Union(body.box);
    s.candidates.clear();
    auto consider = [&](uint32_t oi) {
        const Item& o = s.items[oi];
        if (oi == bi || (!body.trigger && !o.trigger) || !region.Intersects(o.box)) return;
        if (!MayInteract(*body.c, *o.c)) return;
        if (swept) {
            // The moving box meets `o` exactly when its centre's path meets `o` grown by its half size.
            float t = 0.0f;
            int axis = -1;
            if (!SegmentHitsBounds(start.center(), travel, 0.0f, 1.0f, o.box.Expanded(body.box.extents()), t, axis))
                return;
        }
        s.candidates.push_back({o.box.min.z, o.order, oi});
    };
    const float lowest = region.min.z - s.maxShortZ;
    auto it = std::lower_bound(s.byZ.begin(), s.byZ.end(), lowest, [](const ZKey& k, float z) { return k.minZ < z; });
    for (; it != s.byZ.end() && it->minZ <= region.max.z; ++it) consider(it->item);
    for (uint32_t oi : s.longOnes) consider(oi);
    std::sort(s.candidates.begin(), s.candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.minZ != b.minZ ? a.minZ < b.minZ : a.order < b.order;
    });
    for (const Candidate& c : s.candidates) s.found.push_back({MakeKey(body.key, s.items[c.item].key), bi, c.item});
}

bool Live(const Ref<Collider>& c) {
    const Collider* p = c.Get();
    return p && p->isActiveAndEnabled();
}

// OnTriggerEnter(about) to every switched-on component `g` had when its turn began. `g` stays in
// memory until the frame ends even if a hook destroys it. A destroyed collider is never handed
// out (its components read as missing and game code would trip on them); one merely switched off
// still is, so every component of the receiver hears of the overlap whatever its place.
void DeliverSide(GameObject& g, const Ref<Collider>& about) {
    const size_t n = g.components().size();
    for (size_t i = 0; i < n; ++i) {
        Collider* other = about.Get();
        if (!other) return;
        Behaviour& b = *g.components()[i];
        if (!b.isActiveAndEnabled()) continue;
        World::Safe(b, "OnTriggerEnter", [&] { b.OnTriggerEnter(*other); });
    }
}

} // namespace

void Physics::Step(float /*dt*/) {
    auto& s = S();
    // Room for more overlaps at once than a run ever has, made before the first step needs it:
    // the lists would otherwise grow, a step at a time, the first time a magnet or a ride meets a
    // new crowd.
    if (s.found.capacity() < kPairRoom) {
        for (auto* pairs : {&s.current, &s.previous}) pairs->reserve(kPairRoom);
        s.found.reserve(kPairRoom);
        s.candidates.reserve(kPairRoom);
        s.reported.reserve(kPairRoom);
        s.events.reserve(kPairRoom);
    }
    std::erase_if(s.bodies, [](const Ref<KinematicBody>& b) { return !b; });
    CollectItems(s);
    s.found.clear();
    for (uint32_t i = 0; i < s.items.size(); ++i)
        if (s.items[i].body) ProbeBody(s, i);

    s.current.clear();
    for (const Found& f : s.found) s.current.push_back(f.key);
    std::sort(s.current.begin(), s.current.end());
    s.current.erase(std::unique(s.current.begin(), s.current.end()), s.current.end());
    s.reported.assign(s.current.size(), 0);
    s.events.clear();
    for (const Found& f : s.found) {
        if (std::binary_search(s.previous.begin(), s.previous.end(), f.key)) continue;
        // Two bodies find their pair from both sides; the first to find it reports it.
        const auto at = static_cast<size_t>(std::lower_bound(s.current.begin(), s.current.end(), f.key) - s.current.begin());
        if (s.reported[at]) continue;
        s.reported[at] = 1;
        s.events.push_back({s.items[f.body].c, s.items[f.other].c});
    }
    std::swap(s.current, s.previous);

    // Hooks may destroy, switch off or create colliders. A pair an earlier hook ended (a coin
    // collected by another body) is not reported; Unregister has already dropped it from
    // `previous`, so it begins again if the collider comes back.
    for (const Event& e : s.events) {
        if (!Live(e.a) || !Live(e.b)) continue;
        GameObject& ga = e.a->gameObject();
        GameObject& gb = e.b->gameObject();
        DeliverSide(ga, e.b);
        DeliverSide(gb, e.a);
    }
    s.events.clear();
}

void Physics::Reset() {
    auto& s = S();
    s.colliders.clear();
    s.bodies.clear();
    s.nextOrder = 1;
    s.ignore.fill(0);
    s.items.clear();
    s.byZ.clear();
    s.longOnes.clear();
    s.bodyObjects.clear();
    s.bodyEntries.clear();
    s.candidates.clear();
    s.found.clear();
    s.current.clear();
    s.previous.clear();
    s.reported.clear();
    s.events.clear();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        Log::Errorf("IgnoreLayerCollision: layers {} and {} must be within 0..{}", a, b, kLayerCount - 1);
        return;
    }
    auto& m = S().ignore;
    const auto ua = static_cast<size_t>(a);
    const auto ub = static_cast<size_t>(b);
    if (ignore) {
        m[ua] |= 1u << b;
        m[ub] |= 1u << a;
    } else {
        m[ua] &= ~(1u << b);
        m[ub] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return LayersIgnored(a, b); }

bool Physics::Raycast(Vec3 origin, Vec3 dir, float maxDist, RaycastHit* hit, bool hitTriggers) {
    const float len = glm::length(dir);
    if (!(len > 1e-12f) || !(maxDist >= 0.0f)) return false; // also false for NaN
    const Vec3 d = dir / len;
    Collider* best = nullptr;
    float bestT = maxDist;
    int bestAxis = 0;
    // Registration order: on a tie the earlier collider wins.
    for (const ColliderEntry& e : S().colliders) {
        Collider* live = e.h.Get();
        if (!live) continue;
        Collider& c = *live;
        if (!c.isActiveAndEnabled() || (c.isTrigger && !hitTriggers)) continue;
        float t = 0.0f;
        int axis = -1;
        if (!SegmentHitsBounds(origin, d, 0.0f, bestT, c.bounds(), t, axis) || axis < 0) continue;
        if (best && t >= bestT) continue;
        best = &c;
        bestT = t;
        bestAxis = axis;
    }
    if (!best) return false;
    if (hit) {
        hit->distance = bestT;
        hit->point = origin + d * bestT;
        hit->normal = Vec3(0.0f);
        hit->normal[bestAxis] = d[bestAxis] > 0.0f ? -1.0f : 1.0f;
        hit->collider = best;
    }
    return true;
}

void Physics::Register(Collider& c) {
    auto& s = S();
    for (const ColliderEntry& e : s.colliders)
        if (e.h.Id() == c.Id()) return;
    auto* cc = dynamic_cast<CharacterController*>(&c);
    if (cc) cc->stepPosition_ = cc->transform().position(); // its first step starts where it is
    ColliderEntry e{Ref<Collider>(&c), cc, &c.gameObject(), &c, s.nextOrder++};
    e.poseStamp = &c.gameObject().transform().poseStamp();
    e.center = &c.center;
    const std::span<const std::byte> shape = c.ShapeMemory();
    const bool sayable = !shape.empty() && shape.size() <= Collider::kShapeBytes;
    e.shape = sayable ? shape.data() : nullptr;
    e.shapeSize = sayable ? static_cast<uint8_t>(shape.size()) : 0;
    s.colliders.push_back(e);
}

void Physics::CarryControllers(const Vec3& offset) {
    for (const ColliderEntry& e : S().colliders)
        if (e.controller && e.h) e.controller->Carried(offset);
}

void Physics::ForEachEnabledCollider(const std::function<bool(Collider&)>& fn) {
    const auto& list = S().colliders;
    // By index: a visitor may switch colliders on or off.
    for (size_t i = 0; i < list.size(); ++i) {
        Collider* c = list[i].h.Get();
        if (c && c->isActiveAndEnabled() && !fn(*c)) return;
    }
}

void Physics::Unregister(Collider& c) {
    auto& s = S();
    const auto it = std::find_if(s.colliders.begin(), s.colliders.end(), [&](const ColliderEntry& e) { return e.h.Id() == c.Id(); });
    if (it == s.colliders.end()) return;
    const uint64_t key = it->h.Id().Key();
    s.colliders.erase(it);
    std::erase_if(s.previous, [&](const PairKey& p) { return p.lo == key || p.hi == key; });
}

void Physics::RegisterBody(KinematicBody& b) {
    auto& s = S();
    for (const auto& h : s.bodies)
        if (h.Id() == b.Id()) return;
    s.bodies.push_back(Ref<KinematicBody>(&b));
}

void Physics::UnregisterBody(KinematicBody& b) {
    std::erase_if(S().bodies, [&](const Ref<KinematicBody>& h) { return h.Id() == b.Id(); });
}

void Physics::SolidsNear(const CharacterController& mover, const Bounds& region, std::vector<Bounds>& out) {
    out.clear();
    for (const ColliderEntry& e : S().colliders) {
        const Collider* live = e.h.Get();
        if (!live) continue;
        const Collider& c = *live;
        if (&c == &mover || c.isTrigger || !c.isActiveAndEnabled()) continue;
        const Bounds b = c.cachedBounds();
        if (b.Intersects(region) && MayInteract(mover, c)) out.push_back(b);
    }
}

size_t Physics::ColliderCount() { return S().colliders.size(); }

} // namespace eng

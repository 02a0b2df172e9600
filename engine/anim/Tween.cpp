#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace eng {
namespace {

struct Tween {
    uint64_t id = 0;
    Ref<GameObject> obj;
    TweenParams p;
    double elapsed = 0.0; // scaled seconds since Start, delay included
    bool begun = false;   // start values read
    bool dead = false;    // finished, stopped or replaced; dropped at the end of the next Step
    Vec3 from{0.0f};
    Vec3 to{0.0f}; // the target, with rotation angles moved to the shorter way round
};

struct State {
    std::vector<Tween> list;
    uint64_t nextId = 1;
};
State& S() {
    static State s;
    return s;
}

constexpr Axis kAxes[3] = {Axis::X, Axis::Y, Axis::Z};

Vec3 Read(const Transform& t, const TweenParams& p) {
    const bool world = p.space == TweenSpace::World;
    switch (p.kind) {
    case TweenKind::Move: return world ? t.position() : t.localPosition();
    case TweenKind::Rotate: return world ? t.eulerAngles() : t.localEulerAngles();
    case TweenKind::Scale: return t.localScale();
    }
    return Vec3(0.0f);
}

void Write(Transform& t, const TweenParams& p, const Vec3& v) {
    const bool world = p.space == TweenSpace::World;
    switch (p.kind) {
    case TweenKind::Move:
        if (world) t.SetPosition(v);
        else t.SetLocalPosition(v);
        return;
    case TweenKind::Rotate:
        if (world) t.SetEulerAngles(v);
        else t.SetLocalEulerAngles(v);
        return;
    case TweenKind::Scale: t.SetLocalScale(v); return;
    }
}

void Begin(Tween& tw, const Transform& t) {
    tw.begun = true;
    tw.from = Read(t, tw.p);
    tw.to = tw.p.to;
    if (tw.p.kind != TweenKind::Rotate) return;
    for (int i = 0; i < 3; ++i) {
        float d = std::fmod(tw.to[i] - tw.from[i], 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        tw.to[i] = tw.from[i] + d;
    }
}

// `e` is the eased progress; `exact` writes the target itself rather than an interpolation that
// could land a rounding error away from it.
void Apply(Tween& tw, Transform& t, float e, bool exact) {
    // A rotation owns all three angles (re-reading Euler angles each step would drift through the
    // decomposition); moves and scales leave the other axes to whoever else sets them.
    Vec3 v = tw.p.kind == TweenKind::Rotate ? tw.from : Read(t, tw.p);
    for (int i = 0; i < 3; ++i) {
        if (!HasAxis(tw.p.axes, kAxes[i])) continue;
        v[i] = exact ? tw.to[i] : tw.from[i] + (tw.to[i] - tw.from[i]) * e;
    }
    Write(t, tw.p, v);
}

Tween* FindById(uint64_t id) {
    if (id == 0) return nullptr;
    for (Tween& tw : S().list)
        if (tw.id == id && !tw.dead) return &tw;
    return nullptr;
}

bool Matches(const Tween& tw, const GameObject& obj) { return !tw.dead && tw.obj.Get() == &obj; }

} // namespace

float EaseValue(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseInQuad: return t * t;
    case Ease::EaseOutQuad: return t * (2.0f - t);
    case Ease::EaseInOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::EaseOutBounce: {
        constexpr float n = 7.5625f, d = 2.75f;
        if (t < 1.0f / d) return n * t * t;
        if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
        if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
        t -= 2.625f / d;
        return n * t * t + 0.984375f;
    }
    case Ease::EaseOutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
        const float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

TweenParams TweenParams::MoveTo(const Vec3& to, float time, Axis axes) {
    TweenParams p;
    p.kind = TweenKind::Move;
    p.to = to;
    p.time = time;
    p.axes = axes;
    return p;
}

TweenParams TweenParams::RotateTo(const Vec3& eulerDegrees, float time, Axis axes) {
    TweenParams p = MoveTo(eulerDegrees, time, axes);
    p.kind = TweenKind::Rotate;
    return p;
}

TweenParams TweenParams::ScaleTo(const Vec3& to, float time, Axis axes) {
    TweenParams p = MoveTo(to, time, axes);
    p.kind = TweenKind::Scale;
    return p;
}

TweenHandle Tweens::Start(GameObject& obj, const TweenParams& params) {
    if (!obj.IsAlive()) return {};
    auto& s = S();
    if (!params.name.empty())
        for (Tween& tw : s.list)
            if (Matches(tw, obj) && tw.p.name == params.name) tw.dead = true;
    Tween tw;
    tw.id = s.nextId++;
    tw.obj = &obj;
    tw.p = params;
    s.list.push_back(std::move(tw));
    return TweenHandle{s.list.back().id};
}

void Tweens::Stop(GameObject& obj, std::string_view name) {
    for (Tween& tw : S().list)
        if (Matches(tw, obj) && tw.p.name == name) tw.dead = true;
}

void Tweens::Stop(TweenHandle handle) {
    if (Tween* tw = FindById(handle.id)) tw->dead = true;
}

void Tweens::StopAll(GameObject& obj) {
    for (Tween& tw : S().list)
        if (Matches(tw, obj)) tw.dead = true;
}

bool Tweens::IsRunning(const GameObject& obj, std::string_view name) {
    for (const Tween& tw : S().list)
        if (Matches(tw, obj) && tw.p.name == name) return true;
    return false;
}

bool Tweens::IsRunning(TweenHandle handle) {
    Tween* tw = FindById(handle.id);
    return tw && tw->obj.IsAlive();
}

size_t Tweens::Count() {
    size_t n = 0;
    for (const Tween& tw : S().list) n += !tw.dead && tw.obj.IsAlive();
    return n;
}

void Tweens::Step() {
    auto& list = S().list;
    const double dt = Time::deltaTime();
    // Index loop over the tweens present now: a completion call may start tweens (appending, and
    // possibly moving the vector), and those take their first step next frame.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& tw = list[i];
        if (tw.dead) continue;
        GameObject* g = tw.obj.Get();
        if (!g) {
            tw.dead = true;
            continue;
        }
        tw.elapsed += dt;
        if (tw.elapsed + Time::kSlack < tw.p.delay) continue;
        const double active = std::max(0.0, tw.elapsed - tw.p.delay);
        Transform& t = g->transform();
        if (!tw.begun) Begin(tw, t);

        const double len = tw.p.time;
        if (len <= 0.0 || (tw.p.loop == TweenLoop::None && active + Time::kSlack >= len)) {
            Apply(tw, t, 1.0f, true);
            tw.dead = true;
            if (tw.p.onComplete.method.empty()) continue;
            // Moved out first: the call may start tweens and move `tw` under us.
            const Ref<Behaviour> target = tw.p.onComplete.target;
            const CallName<> method = tw.p.onComplete.method;
            if (Behaviour* b = target.Get()) b->CallByName(method);
            continue;
        }
        double u = 0.0;
        switch (tw.p.loop) {
        case TweenLoop::None: u = active / len; break;
        case TweenLoop::Loop: u = std::fmod(active, len) / len; break;
        case TweenLoop::PingPong: {
            const double phase = std::fmod(active, 2.0 * len);
            u = phase <= len ? phase / len : 2.0 - phase / len;
            break;
        }
        }
        Apply(tw, t, EaseValue(tw.p.ease, static_cast<float>(u)), false);
    }
    std::erase_if(list, [](const Tween& tw) { return tw.dead; });
}

void Tweens::ShiftPositions(const Vec3& worldOffset, const std::function<Vec3(const GameObject&)>& localShiftOf) {
    for (Tween& tw : S().list) {
        if (tw.dead || tw.p.kind != TweenKind::Move) continue;
        const GameObject* g = tw.obj.Get();
        if (!g) continue;
        const Vec3 by = tw.p.space == TweenSpace::World ? worldOffset : localShiftOf(*g);
        // The target is read again only by a tween that has not begun; a begun one moves between
        // its own copies.
        tw.p.to += by;
        if (!tw.begun) continue;
        tw.from += by;
        tw.to += by;
    }
}

void Tweens::Reset() {
    auto& s = S();
    s.list.clear();
    s.nextId = 1;
}

} // namespace eng

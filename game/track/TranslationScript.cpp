/*
 * Swings an object to and fro along a straight line through its starting local x and y. The start
 * step fixes the centre and the angle; each physics step then changes a signed radius, turns back
 * at the limit and writes centre plus offset, leaving z alone.
 */
#include "game/track/TranslationScript.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/render/Render.h"

void TranslationScript::Start() {
    if (randomDirection && eng::Random::Value() < 0.5f) direction = -direction;
    const eng::Vec3 local = transform().localPosition();
    initialPoint = {local.x, local.y};
    // Degrees become negated radians: 90 gives about -1.571, a line towards negative y.
    angle = angle * (-3.14159265f / 180.0f);
}

void TranslationScript::FixedUpdate() {
    if (!translate) return;
    radius += speed * static_cast<float>(direction) / 300.0f;
    if (std::fabs(radius) >= distance) {
        // With startFromBeginning, a turn hides a visible renderer, and a hidden one returns only
        // when the count divides by six: shown at 6, hidden at 7, shown again at 12.
        ++counter;
        if (startFromBeginning) {
            if (auto* r = GetComponent<eng::MeshRenderer>()) r->visible = !r->visible && counter % 6 == 0;
        }
        direction = -direction;
    }
    const eng::Vec2 offset = TranslatePoint(initialPoint);
    eng::Vec3 local = transform().localPosition();
    local.x = initialPoint.x + offset.x;
    local.y = initialPoint.y + offset.y;
    transform().SetLocalPosition(local);
}

eng::Vec2 TranslationScript::TranslatePoint(eng::Vec2) const {
    // The angle is set once in the start step; the line's direction is worked out again only if
    // someone turns it later.
    if (angle != cachedAngle_) {
        cachedAngle_ = angle;
        line_ = {std::cos(angle), std::sin(angle)};
    }
    return radius * line_;
}

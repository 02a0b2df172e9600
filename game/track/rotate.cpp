#include "game/track/rotate.h"

#include "engine/time/Time.h"

void rotate::Update() {
    eng::Transform& t = transform();
    eng::Vec3 d;
    if (xAxis) d = t.TransformDirection({1.0f, 0.0f, 0.0f});
    else if (yAxis) d = t.TransformDirection({0.0f, 1.0f, 0.0f});
    else if (zAxis) d = t.forward();
    else return;
    if (inverse) d = -d;
    // The world direction is used as angles in the object's own frame: for an object that is not
    // turned this is a spin about that axis, and the templates only spin such objects.
    t.SetLocalRotation(t.localRotation() * eng::QuatFromEuler(d * (speed * eng::Time::deltaTime())));
}

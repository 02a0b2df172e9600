// Shared set-up for the moving-hazard and prop tests: volumes that move into a prop's trigger the
// way the runner's reach does (a body, tested where it stands), and a runner whose only part is
// its unicorn.
#pragma once
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicBody.h"
#include "game/core/PlayerScript.h"
#include "tests/EngineFixture.h"

class PropTest : public EngineTest {
protected:
    /// A body volume of `size` with `tag` on `layer`, parked far away until Touch moves it.
    static eng::GameObject& Probe(const std::string& tag, int layer = 0, eng::Vec3 size = eng::Vec3(2.0f)) {
        eng::GameObject& g = eng::GameObject::Create("probe " + tag);
        g.tag = tag;
        g.layer = layer;
        auto& box = g.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        g.AddComponent<eng::KinematicBody>();
        g.transform().SetLocalPosition({0, -500, -500});
        return g;
    }
    /// Moves `probe` onto `at` and runs frames enough for a physics step to see it.
    static void Touch(eng::GameObject& probe, eng::Vec3 at) {
        probe.transform().SetPosition(at);
        Frames(2);
    }
    /// Takes `probe` away again, so that a later Touch begins a new overlap.
    static void Leave(eng::GameObject& probe) {
        probe.transform().SetPosition({0, -500, -500});
        Frames(2);
    }
    /// A runner (its script switched off) with a unicorn child, switched off until a ride.
    static eng::GameObject& Unicorn() {
        eng::GameObject& player = eng::GameObject::Create("Player");
        auto& ps = player.AddComponent<PlayerScript>();
        ps.SetEnabled(false);
        eng::GameObject& unicorn = eng::GameObject::Create("unicorn", &player.transform());
        unicorn.SetActive(false);
        ps.unicorn = &unicorn;
        return unicorn;
    }
};
